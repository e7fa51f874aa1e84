#include "app/MainFrm.h"

#include <algorithm>

#include "graphics/DirectXGraphics.h"
#include "scenes/ConfigScene.h"
#include "scenes/SceneManager.h"
#include "variables/Preference.h"

CMainFrame::CMainFrame(Platform::EventPump& pump) : pump(pump) {}

// The engine no longer reaches the frame while it goes.
CMainFrame::~CMainFrame() {
  if (Platform::MainWindow() == this) Platform::SetMainWindow(nullptr);
  DestroyWindow();
}

bool CMainFrame::Create() {
  view.Prepare();
  if (!window.Create("", kInitialClientWidth, kInitialClientHeight)) return false;
  alive = true;
  Platform::SetMainWindow(this);
  return view.OnCreate(*this);
}

void CMainFrame::ShowWindow() { window.Show(); }

void CMainFrame::AddMessageListener(std::uint32_t message, IMessageListener* listener) {
  if (!listener) return;
  auto& list = messageListeners[message];
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void CMainFrame::RemoveMessageListener(std::uint32_t message, IMessageListener* listener) {
  auto it = messageListeners.find(message);
  if (it == messageListeners.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
  if (list.empty()) messageListeners.erase(it);
}

// Listeners see the message but cannot consume it. The list is looked up again for
// every listener, since a listener may add or remove listeners while it is called.
bool CMainFrame::PreTranslateMessage(const Platform::Message& message) {
  for (std::size_t i = 0;; ++i) {
    auto it = messageListeners.find(message.id);
    if (it == messageListeners.end() || i >= it->second.size()) break;
    it->second[i]->OnMessage(this, message.id, message.wParam, message.lParam);
  }
  return false;
}

void CMainFrame::HandleMessage(const Platform::Message& message) {
  PreTranslateMessage(message);
  switch (message.id) {
    case Platform::kWmClose: OnClose(); break;
    case Platform::kWmActivateApp: OnActivateApp(message.wParam != 0); break;
    case Platform::kWmEndSession: OnEndSession(message.wParam != 0); break;
    default: break;
  }
}

// A close request asks the current scene; the window closes only once the player
// confirmed. With no scene to ask, there is nothing to confirm and the window closes.
void CMainFrame::OnClose() {
  Scenes::Scene* scene = view.sceneManager ? view.sceneManager->currentScene : nullptr;
  if (closeAllowed == 0 && scene) {
    scene->OnQuitButton(nullptr);
    return;
  }
  DestroyWindow();
}

// Losing the focus in full screen goes back to a window at the next frame; unless closing
// was already allowed, the option follows, so that the window stays a window, and an open
// options screen shows it.
void CMainFrame::OnActivateApp(bool active) {
  auto* preference = Variable::Preference::GetInstance();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (active || !preference || !graphics || preference->fullscreen == 0) return;
  graphics->SetWindowedParameters();
  if (closeAllowed != 0) return;
  preference->fullscreen = 0;
  Scenes::Scene* scene = view.sceneManager ? view.sceneManager->currentScene : nullptr;
  if (auto* config = dynamic_cast<Scenes::ConfigScene*>(scene)) config->LoadPreferences();
}

// The end of the session (a termination signal) needs no confirmation: the program ends
// as after a confirmed close, saving what a close saves.
void CMainFrame::OnEndSession(bool ending) {
  if (!ending) return;
  closeAllowed = 1;
  OnClose();
}

void CMainFrame::PostCloseMessage() { Platform::EventPump::Post(Platform::Message{Platform::kWmClose, 0, 0}); }

void CMainFrame::CloseConfirmed() {
  closeAllowed = 1;
  PostCloseMessage();
}

void CMainFrame::DestroyWindow() {
  if (!alive) return;
  view.OnDestroy();
  window.Destroy();
  alive = false;
  pump.Quit();
}

void CMainFrame::SetWindowText(const std::string& title) { window.SetTitle(title); }

std::string CMainFrame::GetWindowText() const { return window.GetTitle(); }

void CMainFrame::SetClientSize(int width, int height) { window.SetClientSize(width, height); }

void CMainFrame::GetWindowRect(int& x, int& y, int& width, int& height) const {
  window.GetFrameRect(x, y, width, height);
}

void CMainFrame::AddWindow(Platform::DialogWindow& window) { pump.AddWindow(window); }

void CMainFrame::RemoveWindow(std::uint32_t windowId) { pump.RemoveWindow(windowId); }
