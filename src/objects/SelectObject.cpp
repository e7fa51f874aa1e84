/*
 * Runs one choice list as a state machine stepped by Update. SetChoices builds the layout and one
 * box per choice; alpha then climbs by 10 a frame to 255, Waiting lasts until Enter or a click
 * decides, and the fade-out deletes the boxes and ends in Finished. chosenIndex is shared by the
 * arrow keys, mouse hover and the click, and Update recolours the texts from it every frame. A
 * click only sets `decided`, which the next Update turns into the fade-out; mouse and key events
 * count only in Waiting.
 */
#include "objects/SelectObject.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "debug/DebugManager.h"
#include "input/InputManager.h"
#include "input/KeyCode.h"
#include "io/FileManager.h"
#include "io/LoosePath.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"

namespace Objects {
namespace {

constexpr const char* kListLayoutPrefix = "ADV_select";
constexpr const char* kSlotPrefix = "adv_select_box";
constexpr int kChoiceFadeStep = 10;

// The number a box's button carries ("adv_select3" gives 3), or -1.
int ButtonNumber(const std::string& name) {
  // sscanf leaves -1 when the name is not the prefix followed by a number; a button renamed by
  // AddBox gives its 1-based position.
  int number = -1;
  std::sscanf(name.c_str(), "adv_select%d", &number);
  return number;
}

// The slots of a list layout in the order of their numbers, the first child of each name.
std::vector<const Object*> Slots(const LayoutObject& layout) {
  // The map sorts by number and emplace keeps the first child of each number, so slots 1, 3 and 7
  // become the first three slots with no gap.
  std::map<int, const Object*> byNumber;
  const std::string prefix = kSlotPrefix;
  for (const auto& child : layout.children) {
    const std::string& name = child->name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits, so stoi stays within int.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const int number = std::stoi(digits);
    // Only the spelling AppendNumber gives for the number is taken, so each slot answers to one
    // name.
    if (number >= 1 && Utility::AppendNumber(prefix, number) == name) byNumber.emplace(number, child.get());
  }
  std::vector<const Object*> slots;
  for (const auto& [number, slot] : byNumber) slots.push_back(slot);
  return slots;
}

bool LayoutExists(const std::string& name) {
  const std::string file = name + ".qzlay";
  const auto* settings = Setting::SettingManager::GetInstance();
  // With packing on, only the packed archive is asked; a missing manager counts as no file.
  if (settings && settings->system.pack != 0) {
    const auto* packs = IO::PackedFileManager::GetInstance();
    return packs && packs->Exists("Layout\\" + file);
  }
  const auto* files = IO::FileManager::GetInstance();
  return files && !IO::ResolveLooseFile(files->GetPath(IO::Layout) + file).empty();
}

}  // namespace

SelectObject::SelectObject() {
  alpha = 0;
  visible = 0;
}

SelectObject::~SelectObject() { SelectObject::Release(); }

void SelectObject::Initialize() { decided = 0; }

void SelectObject::Release() {
  boxes.clear();
  layout.Release();
}

bool SelectObject::LoadLayoutIfExists(const std::string& layoutName) {
  if (!LayoutExists(layoutName)) return false;
  layout.Load(layoutName);
  return true;
}

bool SelectObject::LoadLayoutForCount(int count) {
  return LoadLayoutIfExists(Utility::AppendNumber(kListLayoutPrefix, count));
}

// Without a list layout for the count, the one named "ADV_select%d" itself.
void SelectObject::SetChoices(std::vector<std::string> choices) {
  Restart();
  chosenIndex = 0;
  if (!LoadLayoutForCount(static_cast<int>(choices.size()))) layout.Load(std::string(kListLayoutPrefix) + "%d");
  AddBoxes(choices);
  // Runs at once, so the list already has alpha 10 and its colours before the first draw.
  Update();
}

void SelectObject::Restart() {
  Release();
  visible = 1;
  alpha = 0;
  state = FadingIn;
  decided = 0;
}

void SelectObject::AddBoxes(const std::vector<std::string>& choices) {
  layout.alpha = 0;
  const std::vector<const Object*> slots = Slots(layout);
  // Four choices in a layout of three slots show three and log one.
  const std::size_t shown = std::min(slots.size(), choices.size());
  if (shown < choices.size())
    Debug::DebugManager::Log("select: " + std::to_string(choices.size() - shown) + " choice(s) without " +
                             kSlotPrefix + " slot");
  for (std::size_t i = 0; i < shown; ++i) AddBox(choices[i], *slots[i], static_cast<int>(i) + 1);
}

void SelectObject::AddBox(const std::string& choice, const Object& slot, int position) {
  auto box = std::make_unique<SelectBoxParts>();
  box->choiceText = choice;
  box->Initialize();
  box->MoveBy(static_cast<int>(slot.x), static_cast<int>(slot.y));
  if (Controls::Button* button = box->GetButton()) {
    // OnChoiceClicked reads the position back from this name; the rename is what ties a click to
    // its choice.
    button->name = Utility::AppendNumber(SelectBoxParts::kButtonName, position);
    button->AddHandler(Controls::Click,
                       new Utility::Delegate<SelectObject, Controls::Control>(this, &SelectObject::OnChoiceClicked));
  } else {
    // Such a box is still shown and can be chosen by the arrow keys and Enter, just not by a
    // click.
    Debug::DebugManager::Log(std::string("select box: no button ") + SelectBoxParts::kButtonName + " in " +
                             SelectBoxParts::kLayoutName);
  }
  boxes.push_back(std::move(box));
}

void SelectObject::Update() {
  if (visible == 0) return;
  // A click recorded by OnChoiceClicked starts the fade-out here, in the frame after it.
  if (decided == 1) {
    OnDecided();
    decided = 0;
  }
  int next = state;
  switch (state) {
    case FadingIn: next = UpdateFadeIn(); break;
    case Waiting: next = UpdateWaiting(); break;
    case FadingOut: next = UpdateFadeOut(); break;
    default: break;
  }
  layout.Update();
  for (const auto& box : boxes) box->Update();
  if (decided != 1) {
    // Every box's text is recoloured each frame: the highlight colour for chosenIndex, the normal
    // colour for the rest.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (static_cast<int>(i) == chosenIndex)
        SetTextHighlight(boxes[i]->text);
      else
        SetTextNormal(boxes[i]->text);
    }
  }
  state = next;
}

void SelectObject::Draw(const Platform::Matrix* parent) {
  if (visible == 0) return;
  layout.alpha = alpha;
  layout.Draw(parent);
  for (const auto& box : boxes) {
    box->alpha = alpha;
    box->Draw();
  }
}

int SelectObject::UpdateFadeIn() {
  // Starting from 0, alpha reaches 250 after 25 frames and is capped at 255 on the 26th, which
  // moves to Waiting.
  alpha = std::min(alpha + kChoiceFadeStep, 255);
  return alpha == 255 ? Waiting : FadingIn;
}

int SelectObject::UpdateWaiting() { return state; }

int SelectObject::UpdateFadeOut() {
  // Starting from 255, alpha falls to 5 after 25 frames; the next frame finds it at most 10, then
  // hides the list, deletes its boxes and reports Finished.
  if (alpha > kChoiceFadeStep) {
    alpha -= kChoiceFadeStep;
    return FadingOut;
  }
  visible = 0;
  Release();
  alpha = 0;
  return Finished;
}

void SelectObject::OnDecided() { StartFadeOut(); }

void SelectObject::StartFadeOut() { state = FadingOut; }

void SelectObject::SetTextNormal(Text& text) { text.SetColour(kNormalColour); }
void SelectObject::SetTextHighlight(Text& text) { text.SetColour(kHighlightColour); }

void SelectObject::SetBoxNormal(Object& object) {
  // All four corner colours are set, so the object is tinted evenly.
  object.colorLeftTop = object.colorLeftBottom = object.colorRightTop = object.colorRightBottom = kNormalColour;
}

void SelectObject::SetBoxHighlight(Object& object) {
  object.colorLeftTop = object.colorLeftBottom = object.colorRightTop = object.colorRightBottom = kHighlightColour;
}

void SelectObject::OnKeyDown(std::int32_t key) {
  if (state != Waiting) return;
  const int count = static_cast<int>(boxes.size());
  switch (key) {
    case Input::kKeyEnter:
    // Decides at once with the highlighted choice; unlike a click, it does not wait for the next
    // Update.
    case Input::kKeyPadEnter: OnDecided(); break;
    case Input::kKeyUp:
    case Input::kKeyLeft:
      // Wraps around: with three boxes, Up from the first goes to the third.
      if (--chosenIndex < 0) chosenIndex = count - 1;
      break;
    case Input::kKeyRight:
    case Input::kKeyDown:
      if (++chosenIndex >= count) chosenIndex = 0;
      break;
    default: break;
  }
}

void SelectObject::OnLButtonDown(const Input::Point& position) {
  if (state != Waiting) return;
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->OnLButtonDown(position);
}

void SelectObject::OnLButtonUp(const Input::Point& position) {
  if (state != Waiting) return;
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->OnLButtonUp(position);
}

void SelectObject::OnMouseMove(const Input::Point& position) {
  if (state != Waiting) return;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->OnMouseMove(position);
    Controls::Button* button = boxes[i]->GetButton();
    // Every box is tested, so where buttons overlap the last hit wins.
    if (button && button->HitTest(position) == 1) chosenIndex = static_cast<int>(i);
  }
}

void SelectObject::OnChoiceClicked(Controls::Control* sender) {
  // A null sender or a name without a number is ignored.
  const int number = sender ? ButtonNumber(sender->name) : -1;
  if (number == -1) return;
  chosenIndex = number - 1;
  decided = 1;
  // Clears the input manager's inputEnabled flag; nothing in this class sets it back.
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 0;
}

}  // namespace Objects
