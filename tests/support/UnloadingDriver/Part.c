// A library of a GL driver that the driver loads with it and unloads with it, leaving what it
// allocated unreachable. It is built without frame pointers, as drivers are, and the chain of
// them ends in it: a walk of the frame pointers from its allocation names it alone, and once
// it is unloaded, no library at all. Its unwind tables still lead on to its callers.
#include <stdlib.h>

static void* held;

__attribute__((noinline, used)) static void Keep(void) { held = realloc(held, 128); }

__attribute__((naked)) void OrvaneDriverPartStart(void) {
  __asm__(
      "push %rbp\n\t"
      ".cfi_adjust_cfa_offset 8\n\t"
      ".cfi_rel_offset %rbp, 0\n\t"
      "xor %ebp, %ebp\n\t"
      "call Keep\n\t"
      "pop %rbp\n\t"
      ".cfi_adjust_cfa_offset -8\n\t"
      ".cfi_restore %rbp\n\t"
      "ret\n\t");
}
