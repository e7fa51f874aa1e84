/*
 * Runs the backlog scene: four HistoryDataParts show consecutive HistoryManager entries starting
 * at topIndex. The scroll buttons, scroll bar and wheel change topIndex and then Refresh refills
 * the parts. Each part's voice, return and monologue buttons are bound once to a handler carrying
 * the part's slot number, so an action reads whatever entry that slot shows when clicked. A
 * HistoryTextBox for monologues takes priority: while it is not Hidden, the list ignores mouse,
 * wheel and scroll bar input. Returning loads a snapshot from the history database into the parent
 * ScenarioScene, records a return mark and replaces this scene with that parent.
 */
#include "scenes/history/HistoryScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "io/StdioFileMediator.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScriptFile.h"
#include "scenes/LayoutButtons.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "variables/PlayData.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "HistoryScene", &HistoryScene::Create);

constexpr const char* kEntryPlace = "history_box%d";
// ReadIcon binds the speaker to the single parameter at index 1.
constexpr const char* kSelectIcon = "SELECT u, v FROM history WHERE name = ?";

// A line's button bound with the line's number, whatever the button is called.
class EntryHandler : public Controls::Control::Handler {
public:
  using Method = void (HistoryScene::*)(int entry);
  EntryHandler(HistoryScene* scene, Method method, int entry) : scene(scene), method(method), entry(entry) {}
  // Calls the stored member on the scene with the stored slot number; the sending control is
  // ignored.
  void Invoke(Controls::Control*) override { (scene->*method)(entry); }

private:
  // Not owned: the handler only calls into the scene that bound it.
  HistoryScene* scene;
  Method method;
  int entry;
};

void Bind(Controls::Button* button, HistoryScene* scene, EntryHandler::Method method, int entry) {
  // A missing button binds nothing. Otherwise a new handler per button is handed to AddHandler.
  if (button) button->AddHandler(Controls::Click, new EntryHandler(scene, method, entry));
}

Audio::SoundManager* Sound() { return Audio::SoundManager::GetInstance(); }

void Log(const char* format, int number) {
  char message[128];
  // Longer messages are cut to the 128-byte buffer by snprintf.
  std::snprintf(message, sizeof message, format, number);
  Debug::DebugManager::Log(message);
}

}  // namespace

std::unique_ptr<Scene> HistoryScene::Create() { return std::make_unique<HistoryScene>(); }

void HistoryScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  const auto* history = Scenario::HistoryManager::GetInstance();
  // Without a HistoryManager the count is 0 and the list stays empty.
  entryCount = history ? history->count : 0;
  BindScrollButtons();
  scrollBar = dynamic_cast<Controls::Scrollbar*>(layout.Find(kScrollBar));
  if (scrollBar)
    scrollBar->AddHandler(Controls::Changed,
                          new Utility::Delegate<HistoryScene, Controls::Control>(this, &HistoryScene::OnScrollChanged));
  InitializeEntries();
  InitializeMonologueBox();
  // The default icon is read into the scene before the first Refresh, because FillEntry copies it
  // into every line. Without a row, it keeps its initial 0, 0.
  ReadIcon(kOtherSpeaker, defaultIconU, defaultIconV);
  // Starts on the last page so the newest entries show. With 10 entries the top is 10 - 4 = 6 and
  // the lines show 6 to 9; with 3 entries the top is 0.
  topIndex = LastTop();
  SetScrollPosition();
  Refresh();
}

void HistoryScene::BindScrollButtons() {
  BindClick(layout, "history_upup", this, &HistoryScene::ScrollUpPage);
  BindClick(layout, "history_up", this, &HistoryScene::ScrollUp);
  BindClick(layout, "history_down", this, &HistoryScene::ScrollDown);
  BindClick(layout, "history_downdown", this, &HistoryScene::ScrollDownPage);
}

void HistoryScene::InitializeEntries() {
  for (int i = 0; i < kEntryCount; ++i) {
    HistoryDataParts& entry = entries[i];
    entry.Initialize();
    // Each line stays hidden until Refresh gives it an entry.
    entry.visible = 0;
    char placeName[32];
    // Place names count from 1, so slot 0 goes to "history_box1". Without the place, the line
    // stays at its layout's own position.
    std::snprintf(placeName, sizeof placeName, kEntryPlace, i + 1);
    if (const Objects::Object* place = layout.Find(placeName))
      entry.MoveBy(static_cast<int>(place->x), static_cast<int>(place->y));
    // Bound to the slot i, not to a backlog index, so scrolling needs no rebinding.
    Bind(entry.VoiceButton(), this, &HistoryScene::PlayVoice, i);
    Bind(entry.ReturnButton(), this, &HistoryScene::OnReturnButton, i);
    Bind(entry.MonologueButton(), this, &HistoryScene::ShowMonologue, i);
  }
}

// Without the backlog's style the box stays closed, so that the list takes the clicks.
void HistoryScene::InitializeMonologueBox() {
  // The box is Hidden before the style lookup, so ListTakesInput is true even when no "history"
  // style exists.
  monologueBox.state = Objects::Hidden;
  monologueBox.visible = 0;
  const Setting::TextBoxSetting::TextBox* style = Objects::TextBox::FindStyle("history");
  if (!style) return;
  monologueBox.name = "history";
  monologueBox.conductor = nullptr;
  monologueBox.slideStyle = style->isSlide;
  monologueBox.Initialize(style->object, style->iconFile);
  monologueBox.entryFontKey = Platform::FontKey(style->font.Name, style->font.size);
  monologueBox.entryColour = style->font.foreColor;
  monologueBox.entryShadowColour = style->font.shadowColor;
  monologueBox.entryLineColour = style->font.lineColor;
}

void HistoryScene::Release() {
  // The voice channel is unloaded so a replayed voice does not outlive the scene.
  if (auto* sound = Sound()) sound->UnloadChannel(Audio::Voice);
  layout.Release();
  // scrollBar pointed at a layout child, so it is cleared right after the layout is released.
  scrollBar = nullptr;
  objectManager.Shutdown();
  for (auto& entry : entries) entry.Release();
  monologueBox.Release();
  if (background) background->Release();
  background.reset();
}

void HistoryScene::Update() {
  if (background) background->Update();
  layout.Update();
  for (auto& entry : entries) entry.Update();
  monologueBox.Update();
}

void HistoryScene::Render() {
  // Draw order is background, layout, lines, then the monologue box on top of everything.
  ApplyCamera(camera, Device());
  if (background) background->Draw();
  layout.Draw();
  for (auto& entry : entries) entry.Draw();
  monologueBox.Draw();
}

bool HistoryScene::ReadIcon(const std::string& speaker, int& u, int& v) {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto select = databases ? databases->gameData.Prepare(kSelectIcon) : nullptr;
  if (!select || !select->BindText(1, speaker)) return false;
  bool found = false;
  while (select->Step()) found = select->GetInt(0, u) && select->GetInt(1, v);
  return found;
}

void HistoryScene::Refresh() {
  std::vector<std::unique_ptr<Scenario::HistoryManager::Entry>> lines;
  if (const auto* history = Scenario::HistoryManager::GetInstance()) history->GetEntries(topIndex, lines);
  // All four lines are hidden first, so on a short list the slots past the last entry stay hidden.
  for (auto& entry : entries) entry.visible = 0;
  for (std::size_t k = 0; k < lines.size() && k < entries.size(); ++k) {
    HistoryDataParts& entry = entries[k];
    // With topIndex 6, the third line (k = 2) gets backlog index 8, which OnReturnButton turns
    // into a snapshot id.
    entry.backlogIndex = topIndex + static_cast<int>(k);
    FillEntry(entry, lines[k]->speaker, lines[k]->voice, lines[k]->text);
    entry.visible = 1;
  }
}

void HistoryScene::FillEntry(HistoryDataParts& entry, const std::string& speaker, const std::string& voice,
                             const std::string& text) {
  // Icons are looked up only for spoken lines, by the untrimmed speaker. A failed lookup stores
  // -1, -1 so ShowIcon falls back to the default.
  if (speaker != HistoryDataParts::kMonologue && speaker != HistoryDataParts::kSceneBack &&
      !ReadIcon(speaker, entry.iconU, entry.iconV)) {
    entry.iconU = -1;
    entry.iconV = -1;
  }
  entry.defaultIconU = defaultIconU;
  entry.defaultIconV = defaultIconV;
  entry.voiceName = voice;
  entry.speaker = speaker;
  entry.text = text;
  // Refresh runs after every field is set, since it reads speaker, voiceName and text.
  entry.Refresh();
}

// With 10 entries this gives 6; with 4 or fewer it gives 0.
int HistoryScene::LastTop() const { return std::max(entryCount - kEntryCount, 0); }

void HistoryScene::ScrollTo(int top) {
  // Clamping keeps page moves in range: from top 2, a page up asks for -2 and gets 0.
  topIndex = std::clamp(top, 0, LastTop());
  SetScrollPosition();
  Refresh();
}

void HistoryScene::ScrollUpPage(Controls::Control*) { ScrollTo(topIndex - kEntryCount); }
void HistoryScene::ScrollUp(Controls::Control*) { ScrollTo(topIndex - 1); }
void HistoryScene::ScrollDown(Controls::Control*) { ScrollTo(topIndex + 1); }
void HistoryScene::ScrollDownPage(Controls::Control*) { ScrollTo(topIndex + kEntryCount); }

void HistoryScene::SetScrollPosition() {
  if (!scrollBar) return;
  // With entryCount 10, range 100 and topIndex 3, the knob is 3 / 6 * 100 = 50. With 4 or fewer
  // entries it is 0, which also avoids dividing by zero.
  const int range = scrollBar->maximum - scrollBar->minimum;
  const int knob = entryCount <= kEntryCount
                       ? 0
                       : static_cast<int>(static_cast<double>(topIndex) / (entryCount - kEntryCount) * range);
  if (scrollBar->vertical == 1)
    scrollBar->thumbY = knob;
  else
    scrollBar->thumbX = knob;
}

void HistoryScene::OnScrollChanged(Controls::Control* sender) {
  auto* bar = dynamic_cast<Controls::Scrollbar*>(sender);
  // Ignored while the monologue box is not Hidden.
  if (!bar || !ListTakesInput()) return;
  const int range = bar->maximum - bar->minimum;
  const int knob = bar->vertical == 1 ? bar->thumbY : bar->thumbX;
  const double fraction = range == 0 ? 0.0 : static_cast<double>(knob) / range;
  // This is the inverse of SetScrollPosition: knob 50 of range 100 gives 0.5 * 6 = 3. The result
  // truncates, so knob 99 gives 5. The thumb is not moved back to match.
  topIndex = std::clamp(static_cast<int>(fraction * (entryCount - kEntryCount)), 0, LastTop());
  Refresh();
}

// Opening, Shown and Closing all block the list.
bool HistoryScene::ListTakesInput() const { return monologueBox.state == Objects::Hidden; }

void HistoryScene::PlayVoice(int entry) {
  const std::string& voice = entries[entry].voiceName;
  auto* sound = Sound();
  // An entry without a voice, or no sound manager, does nothing.
  if (voice.empty() || !sound) return;
  // Unloaded rather than stopped: nothing of an earlier voice is left to play with it.
  sound->UnloadChannel(Audio::Voice);
  // Playback starts only when the load succeeds.
  if (sound->Load(voice, Audio::Voice)) sound->Play(voice, 0);
}

void HistoryScene::ShowMonologue(int entry) {
  const std::string& text = entries[entry].text;
  if (text.empty()) return;
  monologueBox.SetEntryText(text);
  // Opening the box stops list input until the box returns to Hidden.
  monologueBox.SetState(Objects::Opening);
}

// Snapshot ids start at kFirstSnapshot, so backlog index 8 loads snapshot kFirstSnapshot + 8.
void HistoryScene::OnReturnButton(int entry) { JumpBack(IO::SaveManager::kFirstSnapshot + entries[entry].backlogIndex); }

bool HistoryScene::SnapshotPlayable(int playDataId) {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto* saves = IO::SaveManager::GetInstance();
  if (!databases || !saves || !saves->ValidateSlot(playDataId, databases->history)) {
    Log("history snapshot is missing(%d)", playDataId);
    return false;
  }
  std::string script;
  // Starting at -1 makes a resume point that sets no line fail the check below.
  int line = -1;
  const bool read = Variable::PlayData::ReadResumePoint(databases->history, playDataId, script, line);
  IO::StdioFileMediator reader;
  if (!read || script.empty() || line < 0 || !Scenario::OpenScript(reader, script)) {
    Log("history snapshot is damaged(%d)", playDataId);
    return false;
  }
  // The script is opened only to prove it exists and is closed straight away.
  reader.Close();
  return true;
}

void HistoryScene::JumpBack(int playDataId) {
  auto* play = dynamic_cast<ScenarioScene*>(parent);
  auto* databases = IO::DataBaseManager::GetInstance();
  auto* saves = IO::SaveManager::GetInstance();
  auto* manager = SceneManager::GetInstance();
  // Every check runs before anything changes. A parent that is not a ScenarioScene, or a snapshot
  // that fails, leaves sound, play and scenes untouched.
  if (!play || !databases || !saves || !manager || !SnapshotPlayable(playDataId)) return;
  if (auto* sound = Sound()) sound->UnloadAll();
  saves->serializer.LoadPlayData(*play, playDataId, databases->history);
  AddSceneBackEntry(*play);
  manager->ReplaceScene(play, this);
}

void HistoryScene::AddSceneBackEntry(IO::IPlayScreen& play) {
  if (auto* history = Scenario::HistoryManager::GetInstance())
    history->AddEntry("", "", HistoryDataParts::kSceneBack, "", 0);
  if (auto* saves = IO::SaveManager::GetInstance()) saves->SaveHistory(play);
}

void HistoryScene::CloseMonologue() { monologueBox.SetState(Objects::Closing); }

void HistoryScene::OnLButtonDown(const Input::Point& position) {
  // A click on a Shown box only closes it. During Opening or Closing, ListTakesInput drops the
  // click.
  if (monologueBox.state == Objects::Shown) {
    CloseMonologue();
    return;
  }
  if (!ListTakesInput()) return;
  layout.OnLButtonDown(position);
  for (auto& entry : entries) entry.OnLButtonDown(position);
}

void HistoryScene::OnLButtonUp(const Input::Point& position) {
  if (!ListTakesInput()) return;
  layout.OnLButtonUp(position);
  for (auto& entry : entries) entry.OnLButtonUp(position);
}

void HistoryScene::OnMouseMove(const Input::Point& position) {
  if (!ListTakesInput()) return;
  layout.OnMouseMove(position);
  for (auto& entry : entries) entry.OnMouseMove(position);
}

void HistoryScene::OnRButtonUp(const Input::Point& position) {
  // A right click closes a Shown box. When the box is Hidden, the base scene handles it; during
  // Opening or Closing it is ignored.
  if (monologueBox.state == Objects::Shown)
    CloseMonologue();
  else if (ListTakesInput())
    Scene::OnRButtonUp(position);
}

void HistoryScene::OnWheel(std::int32_t delta) {
  if (!ListTakesInput() || delta == 0) return;
  // Only the sign counts: a positive delta scrolls up one entry, a negative one down one, both
  // clamped by ScrollTo.
  ScrollTo(delta > 0 ? topIndex - 1 : topIndex + 1);
}

}  // namespace Scenes
