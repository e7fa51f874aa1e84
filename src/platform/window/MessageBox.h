#pragma once
#include <functional>
#include <string>

namespace Platform {

// Shows a modal error box; title and text are cp932. Also written to standard error,
// since a box may not be showable when the display itself failed.
void ShowMessageBox(const std::string& title, const std::string& text);

// Tests record message boxes instead of showing them; an empty function restores the box.
void SetMessageBoxRecorder(std::function<void(const std::string& title, const std::string& text)> recorder);

}  // namespace Platform
