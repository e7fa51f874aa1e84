// Loaded before the game (LD_PRELOAD), it makes the GL driver one that loads a library of its
// own with it and unloads that library with it: the driver's allocations are then left to the
// leak checker with no library to name, as some machines' drivers leave them. Once it has
// unloaded that library, it makes the file ORVANE_DRIVER_LIBRARY_UNLOADED names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void* driver;
static void* library;

void* dlopen(const char* file, int mode) {
  static void* (*next)(const char*, int);
  if (!next) next = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  void* handle = next(file, mode);
  if (handle && !driver && file && strstr(file, "_dri.so")) {
    driver = handle;
    library = next(ORVANE_DRIVER_LIBRARY, RTLD_NOW);
    void (*start)(void) = library ? (void (*)(void))dlsym(library, "OrvaneDriverLibraryStart") : NULL;
    if (start) start();
  }
  return handle;
}

int dlclose(void* handle) {
  static int (*next)(void*);
  if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
  if (handle == driver && library) {
    next(library);
    library = NULL;
    driver = NULL;
    const char* mark = getenv("ORVANE_DRIVER_LIBRARY_UNLOADED");
    const int made = mark ? open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600) : -1;
    if (made >= 0) close(made);
  }
  return next(handle);
}
