#pragma once
#include <signal.h>

namespace TestSupport {

// Gives a signal the handler (SIG_DFL, SIG_IGN or a function) for the life of the object,
// then puts back what was there: the test sees the signal as it needs it, whatever its
// process was started with (under nohup, a hang-up is ignored, and so by every program the
// test starts).
class ScopedSignal {
public:
  ScopedSignal(int signal, void (*handler)(int)) : signal(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous);
  }
  ~ScopedSignal() { sigaction(signal, &previous, nullptr); }
  ScopedSignal(const ScopedSignal&) = delete;
  ScopedSignal& operator=(const ScopedSignal&) = delete;

private:
  int signal;
  struct sigaction previous {};
};

}  // namespace TestSupport
