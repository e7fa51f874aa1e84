#pragma once
#include <sys/types.h>

#include <string>

namespace TestSupport {

// A display name (":N") no X server of this machine has: neither its socket nor its lock
// file is there.
std::string UnusedXDisplay();

// An X server of its own (Xvfb, on a display it chooses itself) for the life of the object,
// for a test that needs a real window system; `screen` is its screen's size and depth as
// Xvfb takes them. Name() is empty when it could not start.
class VirtualXDisplay {
public:
  explicit VirtualXDisplay(const std::string& screen = "1024x768x24");
  ~VirtualXDisplay();
  VirtualXDisplay(const VirtualXDisplay&) = delete;
  VirtualXDisplay& operator=(const VirtualXDisplay&) = delete;

  const std::string& Name() const { return name; }

private:
  pid_t pid = -1;
  std::string name;
};

}  // namespace TestSupport
