#pragma once
#include <string>
#include <vector>

namespace Platform {

// An address the game may hand to the browser: "http://" or "https://" and more, in
// printable ASCII without spaces, so that the opener can take it for nothing but a web
// address.
bool IsWebAddress(const std::string& address);

// Opens the address in the user's default browser: `xdg-open` is started with the
// address as its one argument, no shell in between, and the game goes on at once; the
// opener is reaped when it ends, and one line says so when it failed (a failure status or
// a signal). Its output is the game's, but for an output whose reader is gone, which it
// would die writing to. False for an address that is not a web address and when the opener
// cannot be started.
bool OpenWebAddress(const std::string& address);

// While one lives, the web addresses are recorded instead of opened, so that a headless
// run never starts a browser. The last one made records; main thread only.
class WebAddressRecorder {
public:
  WebAddressRecorder();
  ~WebAddressRecorder();
  WebAddressRecorder(const WebAddressRecorder&) = delete;
  WebAddressRecorder& operator=(const WebAddressRecorder&) = delete;

  // In the order they were opened.
  const std::vector<std::string>& Opened() const { return opened; }
  void Clear() { opened.clear(); }

private:
  friend bool OpenWebAddress(const std::string& address);

  std::vector<std::string> opened;
  WebAddressRecorder* previous = nullptr;
};

}  // namespace Platform
