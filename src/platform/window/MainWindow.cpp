/*
 * Keeps the single main-window pointer that SetMainWindow stores and MainWindow returns.
 */
#include "platform/window/MainWindow.h"

namespace Platform {
namespace {

IMainWindow* current = nullptr;

}  // namespace

IMainWindow* MainWindow() { return current; }

void SetMainWindow(IMainWindow* window) { current = window; }

}  // namespace Platform
