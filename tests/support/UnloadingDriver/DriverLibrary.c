// A library of a GL driver that the driver loads with it and unloads with it, leaving what it
// allocated unreachable. It is built without frame pointers, as drivers are, and the chain of
// them ends in it: a walk of the frame pointers from its allocation names it alone, and once
// it is unloaded, no library at all. Its unwind tables still lead on to its callers.
//
// Its start clears the frame pointer and calls Keep, which leaves it so; the start is written
// for each architecture the tests build it on (tests/CMakeLists.txt), and nowhere else.
#include <stdlib.h>

static void* held;

__attribute__((noinline, used)) static void Keep(void) { held = realloc(held, 128); }

#if defined(__x86_64__)
__asm__(
    ".pushsection .text\n"
    ".globl OrvaneDriverLibraryStart\n"
    ".type OrvaneDriverLibraryStart, @function\n"
    "OrvaneDriverLibraryStart:\n"
    ".cfi_startproc\n"
    "push %rbp\n"
    ".cfi_adjust_cfa_offset 8\n"
    ".cfi_rel_offset %rbp, 0\n"
    "xor %ebp, %ebp\n"
    "call Keep\n"
    "pop %rbp\n"
    ".cfi_adjust_cfa_offset -8\n"
    ".cfi_restore %rbp\n"
    "ret\n"
    ".cfi_endproc\n"
    ".size OrvaneDriverLibraryStart, . - OrvaneDriverLibraryStart\n"
    ".popsection\n");
#elif defined(__aarch64__)
// The frame pointer is x29; the link register x30 is saved beside it.
__asm__(
    ".pushsection .text\n"
    ".globl OrvaneDriverLibraryStart\n"
    ".type OrvaneDriverLibraryStart, %function\n"
    ".p2align 2\n"
    "OrvaneDriverLibraryStart:\n"
    ".cfi_startproc\n"
    "stp x29, x30, [sp, #-16]!\n"
    ".cfi_def_cfa_offset 16\n"
    ".cfi_offset x29, -16\n"
    ".cfi_offset x30, -8\n"
    "mov x29, xzr\n"
    "bl Keep\n"
    "ldp x29, x30, [sp], #16\n"
    ".cfi_def_cfa_offset 0\n"
    ".cfi_restore x29\n"
    ".cfi_restore x30\n"
    "ret\n"
    ".cfi_endproc\n"
    ".size OrvaneDriverLibraryStart, . - OrvaneDriverLibraryStart\n"
    ".popsection\n");
#else
#error "the driver's library has no start written for this architecture"
#endif
