// Loaded before the game (LD_PRELOAD), it keeps every library the game loads loaded to its
// end, the GL driver's among them: what the driver keeps allocated is then named by the
// driver's own libraries, which the leak checker's suppressions name (scripts/lsan.supp),
// rather than by no library at all, as a driver unloaded before the end leaves it.
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
