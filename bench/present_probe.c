/* Preloaded into a game by the start-up benchmark (startup.py): writes to the file named by
 * BENCH_PROBE_LOG the monotonic time, in milliseconds, at which the program reaches main and
 * at which it first shows a frame, through whichever of SDL's calls it presents with. It
 * stands outside the game so that our engine and a peer are timed the same way. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void record(const char* what) {
  const char* path = getenv("BENCH_PROBE_LOG");
  if (!path) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[96];
  int length = snprintf(line, sizeof line, "probe %s %.3f\n", what, now.tv_sec * 1e3 + now.tv_nsec / 1e6);
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (write(fd, line, (size_t)length) < 0) { /* nothing to do: the benchmark reports a missing mark */ }
  close(fd);
}

static int presented;

static void record_present(void) {
  if (__atomic_exchange_n(&presented, 1, __ATOMIC_SEQ_CST) == 0) record("present");
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

/* Reaching main: after the dynamic linker loaded and relocated every library. */
typedef int (*main_fn)(int, char**, char**);
static main_fn real_main;

static int timed_main(int argc, char** argv, char** envp) {
  record("main");
  return real_main(argc, argv, envp);
}

typedef int (*start_fn)(main_fn, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);

int __libc_start_main(main_fn main, int argc, char** argv, void (*init)(void), void (*fini)(void),
                      void (*rtld_fini)(void), void* stack_end) {
  start_fn real_start = (start_fn)next("__libc_start_main");
  real_main = main;
  return real_start(timed_main, argc, argv, init, fini, rtld_fini, stack_end);
}

/* The presenting calls of SDL 2 and of SDL 1.2. */
#define PRESENT_VOID(name, params, args)      \
  void name params {                          \
    void(*real) params = next(#name);         \
    real args;                                \
    record_present();                         \
  }
#define PRESENT_INT(name, params, args)       \
  int name params {                           \
    int(*real) params = next(#name);          \
    int result = real args;                   \
    record_present();                         \
    return result;                            \
  }

PRESENT_VOID(SDL_GL_SwapWindow, (void* window), (window))
PRESENT_VOID(SDL_RenderPresent, (void* renderer), (renderer))
PRESENT_INT(SDL_UpdateWindowSurface, (void* window), (window))
PRESENT_INT(SDL_UpdateWindowSurfaceRects, (void* window, const void* rects, int count), (window, rects, count))
PRESENT_INT(SDL_Flip, (void* screen), (screen))
PRESENT_VOID(SDL_UpdateRect, (void* screen, int x, int y, unsigned w, unsigned h), (screen, x, y, w, h))
PRESENT_VOID(SDL_UpdateRects, (void* screen, int count, void* rects), (screen, count, rects))
PRESENT_VOID(SDL_GL_SwapBuffers, (void), ())
