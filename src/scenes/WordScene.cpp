/*
 * Builds the glossary screen from the "Word" layout: its tab buttons, scroll bar and ten word
 * slots are bound to handlers, and the words of the chosen tab are read from the game database.
 * SelectTab leads to LoadTips, which reads the rows and fills the slots through ShowFrom. OnScroll
 * maps the thumb to the first word shown, and OnWordClick opens an unlocked word. The handlers
 * share firstShown and selectedTip, and RefreshSelection recomputes the highlighted slot from them
 * after each change.
 */
#include "scenes/WordScene.h"

#include "audio/SoundManager.h"
#include "controls/Scrollbar.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace Scenes {
namespace {

using WordHandler = Utility::Delegate<WordScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, "WordScene", &WordScene::Create);

constexpr const char* kWordLayoutName = "Word";
constexpr const char* kTabPrefix = "word_";
constexpr const char* kScrollbar = "word_scroll";
constexpr const char* kSlotPlacePrefix = "word_box";
constexpr const char* kSlotPrefix = "wordItem";
constexpr const char* kOpenSound = "S_se_001";
// The columns by name: a table with a leading key column reads the same.
const std::string kTipsOfTab = std::string(GameData::TipsManager::kSelectTips) + " where kanatype = ?";

// A missing manager and an unknown variable both read as 0, which OnWordClick treats as locked.
int UnlockValue(const std::string& variable) {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  return variables && variables->Exists(variable) ? variables->GetValue(variable) : 0;
}

void ShowMark(Objects::Object* mark, bool shown) {
  if (!mark) return;
  mark->visible = shown ? 1 : 0;
  mark->alpha = shown ? 255 : 0;
}

}  // namespace

std::unique_ptr<Scene> WordScene::Create() { return std::make_unique<WordScene>(); }

Controls::Scrollbar* WordScene::Scroll() const { return dynamic_cast<Controls::Scrollbar*>(layout.Find(kScrollbar)); }

void WordScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kWordLayoutName);
  BindStandardButtons();
  // Each of the eleven tab buttons, named from kTabPrefix and its number, calls SelectTab.
  for (int n = 1; n <= kTabCount; ++n) BindClick(layout, Utility::AppendTwoDigits(kTabPrefix, n), this, &WordScene::SelectTab);
  if (Controls::Scrollbar* scroll = Scroll()) scroll->AddHandler(Controls::Changed, new WordHandler(this, &WordScene::OnScroll));
  for (int n = 1; n <= kSlotCount; ++n) {
    Controls::WordItem& item = items[n - 1];
    item.Initialize();
    const Objects::Object* place = layout.Find(Utility::AppendTwoDigits(kSlotPlacePrefix, n));
    // A slot with no place marker in the layout keeps its default position and name, and gets no
    // click handler.
    if (!place) continue;
    item.x = place->x;
    item.y = place->y;
    item.name = Utility::AppendTwoDigits(kSlotPrefix, n);
    item.AddHandler(Controls::Click, new WordHandler(this, &WordScene::OnWordClick));
  }
  if (const Objects::Object* title = layout.Find("word_textbox_title")) {
    titleText.x = title->x;
    titleText.y = title->y;
  }
  if (const Objects::Object* explanation = layout.Find("word_textbox_exp")) {
    explanationText.x = explanation->x;
    explanationText.y = explanation->y;
  }
  // Opening the first tab here fills the slots before the first frame is drawn.
  if (auto* first = dynamic_cast<Controls::Control*>(layout.Find(Utility::AppendTwoDigits(kTabPrefix, 1))))
    SelectTab(first);
  selectedTip = -1;
}

void WordScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  for (auto& item : items) item.Release();
  tips.clear();
}

void WordScene::SelectTab(Controls::Control* sender) {
  const int number = NumberInName(sender, "word_%2d");
  // A sender whose name yields no number leaves the tabs and the slots untouched.
  if (number < 0) return;
  for (int n = 1; n <= kTabCount; ++n)
    if (auto* tab = FindButton(layout, Utility::AppendTwoDigits(kTabPrefix, n))) tab->SetSelected(tab == sender ? 1 : 0);
  // Names count tabs from 1 and the query counts from 0, so "word_03" loads kanatype 2.
  LoadTips(number - 1);
}

void WordScene::ReadTips(int tab) {
  tips.clear();
  auto* databases = IO::DataBaseManager::GetInstance();
  auto statement = databases ? databases->gameData.Prepare(kTipsOfTab.c_str()) : nullptr;
  // A failed prepare or bind leaves tips empty, which LoadTips treats as a tab without words.
  if (!statement || !statement->BindInt(1, tab)) return;
  while (statement->Step()) {
    auto tip = std::make_unique<Tip>();
    GameData::TipsManager::ReadTip(*statement, *tip);
    tip->label = tip->word;
    tips.push_back(std::move(tip));
  }
}

// A tab without words leaves the slots as they were.
void WordScene::LoadTips(int tab) {
  if (tab < 0 || tab >= kTabCount) return;
  ReadTips(tab);
  // ShowFrom(0) also sets firstShown back to 0.
  if (!tips.empty()) ShowFrom(0);
  titleText.Clear();
  explanationText.Clear();
  for (auto& item : items) item.selected = 0;
  // The scroll bar and the highlight are reset only after the list changes, so they match the new
  // tab.
  ResetScrollbar();
  selectedTip = -1;
  RefreshSelection();
}

void WordScene::ResetScrollbar() {
  Controls::Scrollbar* scroll = Scroll();
  if (!scroll) return;
  // The thumb appears only when there are more words than slots, for example 14 words over 10
  // slots; otherwise its position is left alone.
  scroll->thumbVisible = TipCount() > kSlotCount ? 1 : 0;
  if (scroll->thumbVisible == 0) return;
  if (scroll->vertical == 1)
    scroll->thumbY = 0;
  else
    scroll->thumbX = 0;
}

void WordScene::ShowTip(Controls::WordItem& item, const Tip& tip) {
  item.unlockVariable = tip.variablename;
  item.SetWord(tip.label);
  item.visible = 1;
  ShowMark(item.newMark, UnlockValue(tip.variablename) == Variable::New);
}

void WordScene::ShowFrom(int first) {
  // An out-of-range start leaves both the slots and firstShown unchanged. With no tips, every
  // start is out of range.
  if (first < 0 || first >= TipCount()) return;
  for (int k = 0; k < kSlotCount; ++k) {
    Controls::WordItem& item = items[k];
    const int index = first + k;
    if (index < TipCount()) {
      ShowTip(item, *tips[index]);
    } else {
      item.SetWord("");
      item.visible = 0;
    }
  }
  firstShown = first;
}

void WordScene::OnScroll(Controls::Control* sender) {
  auto* scroll = dynamic_cast<Controls::Scrollbar*>(sender);
  if (!scroll) return;
  const int offset = scroll->vertical == 1 ? scroll->thumbY : scroll->thumbX;
  const int range = scroll->maximum - scroll->minimum;
  const double fraction = range == 0 ? 0.0 : static_cast<double>(offset) / range;
  // The thumb offset, as a fraction of the bar's range, picks the first word, truncated. With 25
  // words, a range of 100 and an offset of 50, first is int(0.5 * 15) = 7. With fewer words than
  // slots, any nonzero offset gives a negative first, which is skipped.
  const int first = static_cast<int>(fraction * (TipCount() - kSlotCount));
  if (first >= 0) ShowFrom(first);
  RefreshSelection();
}

void WordScene::OnWordClick(Controls::Control* sender) {
  const int slot = NumberInName(sender, "wordItem%2d");
  if (slot < 0) return;
  // Slot names count from 1; with firstShown 7, a click on "wordItem03" opens tip 9.
  const int index = firstShown + slot - 1;
  if (index < 0 || index >= TipCount()) return;
  // The panel is cleared before the unlock check, so a click on a locked word empties it and
  // leaves the selection and the variable unchanged.
  titleText.Clear();
  explanationText.Clear();
  const Tip& tip = *tips[index];
  if (UnlockValue(tip.variablename) <= 0) return;
  const Platform::LetterStyle style = Controls::WordItem::Style();
  titleText.SetText(tip.word, style);
  explanationText.SetText(tip.explain, style);
  if (auto* sound = Audio::SoundManager::GetInstance()) {
    // Any sound effect still playing is stopped before the open sound is loaded and played.
    sound->StopChannel(Audio::Se);
    if (sound->Load(kOpenSound, Audio::Se)) sound->Play(kOpenSound, 0);
  }
  selectedTip = index;
  RefreshSelection();
  // The word is marked Viewed after the selection is refreshed; that refresh already hid its new
  // mark in the slot.
  if (auto* variables = Variable::SystemVariableManager::GetInstance())
    variables->SetValue(tip.variablename, Variable::Viewed);
}

void WordScene::RefreshSelection() {
  for (auto& item : items) item.selected = 0;
  // A selectedTip of -1, or one outside the ten shown, highlights nothing. Selected tip 12 with
  // firstShown 7 highlights slot index 5.
  if (selectedTip < firstShown || selectedTip >= firstShown + kSlotCount) return;
  Controls::WordItem& item = items[selectedTip - firstShown];
  item.selected = 1;
  ShowMark(item.newMark, false);
}

void WordScene::Update() {
  layout.Update();
  titleText.Update();
  explanationText.Update();
}

void WordScene::Render() {
  // The slots and the two texts are drawn after the layout and the objects, so they appear on top.
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
  for (auto& item : items) item.Draw();
  titleText.Draw();
  explanationText.Draw();
}

void WordScene::OnLButtonUp(const Input::Point& position) {
  layout.OnLButtonUp(position);
  for (auto& item : items) item.OnLButtonUp(position);
}

void WordScene::OnMouseMove(const Input::Point& position) {
  layout.OnMouseMove(position);
  for (auto& item : items) item.OnMouseMove(position);
}

}  // namespace Scenes
