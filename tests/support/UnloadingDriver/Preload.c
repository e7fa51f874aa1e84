// Loaded before the game (LD_PRELOAD), it makes the GL driver one that loads a library of its
// own with it and unloads that library with it: the driver's allocations are then left to the
// leak checker with no library to name, as some machines' drivers leave them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>

static void* driver;
static void* part;

void* dlopen(const char* file, int mode) {
  static void* (*next)(const char*, int);
  if (!next) next = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  void* handle = next(file, mode);
  if (handle && !driver && file && strstr(file, "_dri.so")) {
    driver = handle;
    part = next(ORVANE_DRIVER_PART, RTLD_NOW);
    void (*start)(void) = part ? (void (*)(void))dlsym(part, "OrvaneDriverPartStart") : NULL;
    if (start) start();
  }
  return handle;
}

int dlclose(void* handle) {
  static int (*next)(void*);
  if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
  if (handle == driver && part) {
    next(part);
    part = NULL;
    driver = NULL;
  }
  return next(handle);
}
