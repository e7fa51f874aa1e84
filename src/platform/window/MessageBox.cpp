/*
 * Shows an error box through SDL, logging its text first, or hands title and text to a recorder
 * function when one is set, so that no modal box appears.
 */
#include "platform/window/MessageBox.h"

#include <SDL.h>

#include "platform/system/LogOutput.h"
#include "util/TextUtility.h"

namespace Platform {
namespace {

std::function<void(const std::string&, const std::string&)>& Recorder() {
  static std::function<void(const std::string&, const std::string&)> recorder;
  return recorder;
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text) {
  // A set recorder takes the box instead: nothing is logged or shown.
  if (Recorder()) {
    Recorder()(title, text);
    return;
  }
  WriteLogLine(title.empty() ? text : title + ": " + text);
  std::string utf8Title = Utility::ToUtf8(title);
  std::string utf8Text = Utility::ToUtf8(text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Title.c_str(), utf8Text.c_str(), nullptr);
}

void SetMessageBoxRecorder(std::function<void(const std::string&, const std::string&)> recorder) {
  Recorder() = std::move(recorder);
}

}  // namespace Platform
