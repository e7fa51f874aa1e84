/*
 * Drives the glossary popup through Closed, Opening, Open and Closing. Show and Close only set a
 * state and play a sound. Update completes a pending transition on its next call, and Draw shows
 * the frame whenever the popup is not Closed, and the texts only when it is Open. Entries are
 * looked up by name in the tips manager. The frame layout and text positions come from the tips
 * section of the settings manager, loaded in Initialize.
 */
#include "objects/TipsBox.h"

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "gamedata/TipsManager.h"
#include "input/InputManager.h"
#include "settings/SettingManager.h"

namespace Objects {
namespace {

const GameData::TipsManager::Tip* FindTip(const std::string& tipName) {
  auto* glossary = GameData::TipsManager::GetInstance();
  // A missing tips manager is treated the same as an unknown name.
  if (!glossary) return nullptr;
  const auto found = glossary->tips.find(tipName);
  return found == glossary->tips.end() ? nullptr : found->second.get();
}

}  // namespace

TipsBox::~TipsBox() { TipsBox::Release(); }

void TipsBox::Initialize() {
  // The state resets to Closed even when there are no settings and nothing is loaded.
  state = Closed;
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return;
  const Setting::TipsSetting& tips = settings->tips;
  // Releasing first means a repeated Initialize replaces the previous frame.
  layout.Release();
  layout.Load(tips.object);
  titleText.x = static_cast<float>(tips.wordPoint.x);
  titleText.y = static_cast<float>(tips.wordPoint.y);
  bodyText.x = static_cast<float>(tips.explainPoint.x);
  bodyText.y = static_cast<float>(tips.explainPoint.y);
}

void TipsBox::Release() {
  titleText.Clear();
  bodyText.Clear();
  layout.Release();
}

void TipsBox::Show(const std::string& tipName) {
  const GameData::TipsManager::Tip* found = FindTip(tipName);
  if (!found) {
    Debug::DebugManager::Log("不明なTIPSです。(" + tipName + ")");
    return;
  }
  const GameData::TipsManager::Tip& entry = *found;
  // This assumes a settings manager exists; unlike Initialize, it is not checked here.
  const Setting::TipsSetting& tips = Setting::SettingManager::GetInstance()->tips;
  // The texts are rebuilt only from Closed. A Show while Opening, Open or Closing keeps the texts
  // already built and only restarts the opening.
  if (state == Closed) {
    titleText.Clear();
    bodyText.Clear();
    titleText.SetText(entry.word, tips.wordFont);
    bodyText.SetText(entry.explain, tips.explainFont);
  }
  state = Opening;
  GameData::TipsManager::GetInstance()->MarkWordSeen(tipName);
  PlaySound(tips.openSEFile);
}

void TipsBox::Close() {
  state = Closing;
  if (auto* input = Input::InputManager::GetInstance()) {
    // Input is turned off and the wheel movement dropped, so the input that closed the popup is
    // not handled again this frame.
    input->inputEnabled = 0;
    input->wheelDelta = 0;
  }
  if (const auto* settings = Setting::SettingManager::GetInstance()) PlaySound(settings->tips.closeSEFile);
}

void TipsBox::PlaySound(const std::string& sound) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (sound.empty() || !sounds) return;
  // Stopping first makes a sound that is already playing start again instead of running on.
  sounds->Stop(sound);
  sounds->Load(sound, Audio::Se);
  sounds->Play(sound, 0);
}

void TipsBox::Update() {
  // Each transition takes one Update: Opening goes straight to full alpha and Closing straight to
  // hidden. Closing also clears the texts, so the next Show rebuilds them.
  if (state == Opening) {
    alpha = 255;
    state = Open;
  } else if (state == Closing) {
    alpha = 0;
    titleText.Clear();
    bodyText.Clear();
    state = Closed;
  }
}

void TipsBox::Draw() {
  if (state == Closed) return;
  layout.alpha = alpha;
  layout.Draw(nullptr);
  // While Opening or Closing only the frame is drawn.
  if (state != Open) return;
  for (Text* text : {&titleText, &bodyText}) {
    // Each letter takes the popup's alpha, cut to its low byte, before the text is drawn.
    for (const auto& letter : text->letters) letter->SetAlpha(alpha & 0xFF);
    text->Draw(nullptr);
  }
}

}  // namespace Objects
