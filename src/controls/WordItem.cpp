/*
 * Builds a glossary entry from the "Word_Box" layout. Initialize finds the cursor and new-mark
 * boards, hides them and places the word at the title's position; SetWord picks the word or the
 * placeholder by the unlock variable. Draw translates by position plus offset, shows the cursor
 * only while selected, then the text and the mark. Mouse moves recolour the word while over it and
 * a release there fires Click; both need the cursor board.
 */
#include "controls/WordItem.h"

#include "input/CursorState.h"
#include "objects/BoardObject.h"
#include "settings/SettingManager.h"
#include "variables/SystemVariableManager.h"

namespace Controls {
namespace {

constexpr std::uint32_t kShadowColour = 0x40C8C8C8u;
constexpr std::uint32_t kLineColour = 0xC0808080u;

// Null for a missing child or one that is not a board; any board found is made invisible and
// transparent.
Objects::BoardObject* Hidden(Objects::Object* child) {
  auto* board = dynamic_cast<Objects::BoardObject*>(child);
  if (board) {
    board->visible = 0;
    board->alpha = 0;
  }
  return board;
}

}  // namespace

void WordItem::Initialize() {
  layout.Load(kLayoutName);
  layout.visible = 1;
  layout.alpha = 255;
  cursorObject = Hidden(layout.Find("word_cursor"));
  newMark = Hidden(layout.Find("word_new"));
  if (const Objects::Object* title = layout.Find("word_title")) {
    content.x = title->x;
    content.y = title->y;
  }
}

void WordItem::Release() {
  // Only the pointers are cleared; the boards are not deleted here.
  cursorObject = nullptr;
  newMark = nullptr;
}

void WordItem::Update() {
  layout.Update();
  content.Update();
}

Platform::LetterStyle WordItem::Style() {
  const auto* settings = Setting::SettingManager::GetInstance();
  // Without settings a default-constructed font is used.
  const Setting::SettingFont font = settings ? settings->system.defaultFont : Setting::SettingFont{};
  return Platform::LetterStyle{.font = {font.Name, font.size},
                               .foreColour = kNormalColour,
                               .shadowColour = kShadowColour,
                               .lineColour = kLineColour};
}

void WordItem::SetWord(const std::string& word) {
  content.Clear();
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  // A missing variable counts as 0, so the placeholder shows.
  const int unlocked = variables && variables->Exists(unlockVariable) ? variables->GetValue(unlockVariable) : 0;
  content.SetText(unlocked >= 1 ? word : kPlaceholder, Style());
}

void WordItem::Draw() {
  if (visible == 0) return;
  // Hidden first on every draw, so the cursor shows only in frames where the entry is selected.
  if (cursorObject) {
    cursorObject->visible = 0;
    cursorObject->alpha = 0;
  }
  const Platform::Matrix at = Platform::Matrix::Translation(x + offsetX, y + offsetY, 0.0f);
  if (selected != 0 && cursorObject) {
    cursorObject->visible = 1;
    cursorObject->alpha = 255;
    cursorObject->Draw(&at);
  }
  content.Draw(&at);
  if (newMark) newMark->Draw(&at);
}

bool WordItem::HitsWord(const Input::Point& position) const {
  // The text's position is relative to the item. Example: item at (100, 50), text at (10, 4), 80
  // wide and 20 tall: hits for x 110 to 189 and y 54 to 63.
  const int left = static_cast<int>(x) + static_cast<int>(content.x);
  const int top = static_cast<int>(y) + static_cast<int>(content.y);
  const int right = left + content.GetWidth();
  const int bottom = top + content.GetHeight() / 2;
  return position.x >= left && position.x < right && position.y >= top && position.y < bottom;
}

void WordItem::OnLButtonUp(const Input::Point& position) {
  // Entries without a cursor board ignore the mouse.
  if (!cursorObject || visible == 0) return;
  if (HitsWord(position)) FireEvent(Click);
}

void WordItem::OnMouseMove(const Input::Point& position) {
  if (!cursorObject || visible == 0) return;
  if (HitsWord(position)) {
    content.SetColour(kHoverColour);
    RequestCursor(Input::Hand);
  } else {
    content.SetColour(kNormalColour);
  }
}

}  // namespace Controls
