#include "harness/Harness.h"

#include <dlfcn.h>

#include "app/OrvaneApp.h"
#include "platform/Folders.h"

Harness::Harness(const std::string& executableFolder) {
  // SDL unloads the GL driver it loads for the window; LeakSanitizer then reports the
  // driver's own allocations with no module to suppress them by. Kept loaded, they are
  // still reachable at exit.
  dlopen("libEGL.so.1", RTLD_NOW | RTLD_NODELETE);
  Platform::OverrideExecutableFolder(executableFolder);
}

Harness::~Harness() {
  Stop();
  Platform::OverrideExecutableFolder("");
}

bool Harness::Start() {
  running = theApp.InitInstance();
  if (!running) theApp.ExitInstance();
  return running;
}

void Harness::RunFrames(int count, unsigned millisecondsPerFrame) {
  for (int i = 0; i < count && running; ++i) {
    clock.Advance(millisecondsPerFrame);
    theApp.RunOnce();
    running = theApp.GetMainWnd() && theApp.GetMainWnd()->IsWindowAlive();
  }
}

void Harness::Stop() {
  if (CMainFrame* frame = theApp.GetMainWnd(); frame && frame->IsWindowAlive()) {
    frame->closeAllowed = 1;
    frame->OnClose();
  }
  if (running || theApp.GetMainWnd()) theApp.ExitInstance();
  running = false;
}
