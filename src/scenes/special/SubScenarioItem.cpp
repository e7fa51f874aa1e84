/*
 * Draws one list entry and answers the mouse for it. SetTitle binds a row and a number. From the
 * row's unlock flag it builds the numbered title and shows the matching mark. Placement, marks and
 * the highlight all look up elements of the layout that Initialize loads. Mouse moves and clicks
 * act only on a visible entry whose flag is above zero, and only over the upper half of its title.
 */
#include "scenes/special/SubScenarioItem.h"

#include <cstdio>

#include "input/CursorState.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"
#include "settings/SettingManager.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace Scenes {
namespace {

// Visibility and alpha both follow the flag: 1 shows the mark fully opaque and 0 hides it. An
// element that is missing or not a board is left alone.
void ShowMark(Objects::Object* object, int shown) {
  auto* mark = dynamic_cast<Objects::BoardObject*>(object);
  if (!mark) return;
  mark->visible = shown;
  mark->alpha = shown != 0 ? 255 : 0;
}

}  // namespace

std::string SubScenarioItem::ElementName(const char* what) const {
  // With isMemory 1, "cursor" becomes "sp_memory_cursor"; any other value takes the sub-scenario
  // prefix.
  return std::string(isMemory == 1 ? "sp_memory_" : "sp_subscenario_") + what;
}

void SubScenarioItem::Initialize() {
  LoadShownLayout(layout, isMemory == 1 ? "SP_Memory_Box" : "SP_Subscenario_Box");
  // The highlight starts hidden. OnMouseMove shows it only while the pointer is over a reached
  // title.
  if (Objects::Object* cursor = layout.Find(ElementName("cursor"))) cursor->visible = 0;
}

void SubScenarioItem::Release() { layout.Release(); }

void SubScenarioItem::Update() {
  layout.Update();
  title.Update();
}

void SubScenarioItem::Draw() {
  if (visible == 0) return;
  const Platform::Matrix at = Platform::Matrix::Translation(x + offsetX, y + offsetY, 0.0f);
  layout.Draw(&at);
  title.Draw(&at);
}

int SubScenarioItem::UnlockValue() const {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  // No row, no variable manager or no such variable all count as 0. That shows question marks and
  // leaves the entry unreachable.
  return row && variables && variables->Exists(row->flagName) ? variables->GetValue(row->flagName) : 0;
}

void SubScenarioItem::SetTitle(int number, const SubScenarioItemRow* shownRow) {
  row = shownRow;
  // The old text is cleared first, so a null row leaves the entry without a title.
  title.Clear();
  if (!row) return;
  const int value = UnlockValue();
  char numbered[16];
  // Entry 3 reads "03", then a full-width space, then the title or the question marks.
  std::snprintf(numbered, sizeof numbered, "%02d", number);
  const std::string text = std::string(numbered) + "　" + (value >= 1 ? row->title : std::string(kLockedTitle));
  const auto* settings = Setting::SettingManager::GetInstance();
  title.SetText(text, settings ? settings->special.memoryNameFont : Setting::SettingFont{});
  title.SetColour(kWhite);
  // Any value other than these three leaves the marks as they were.
  if (value == Variable::Locked)
    SetMarks(0, 0);
  else if (value == Variable::New)
    SetMarks(1, 0);
  else if (value == Variable::Viewed)
    SetMarks(0, 1);
  // Without a title element in the layout, the title keeps its previous place.
  if (const Objects::Object* place = layout.Find(ElementName("title"))) {
    title.x = place->x;
    title.y = place->y;
  }
  for (const auto& letter : title.letters) letter->SetAlpha(255);
  title.visible = 1;
}

void SubScenarioItem::SetMarks(int showNew, int showCheck) {
  ShowMark(layout.Find(ElementName("new")), showNew);
  ShowMark(layout.Find(ElementName("check")), showCheck);
}

bool SubScenarioItem::Reached() const { return visible != 0 && row && UnlockValue() > 0; }

bool SubScenarioItem::OnTitle(const Input::Point& position) const {
  // Title coordinates are relative to the entry. An entry at x 100 with its title at 20 has a left
  // edge of 120. A title 40 high answers only the rows from top to top + 19.
  const int left = static_cast<int>(x) + static_cast<int>(title.x);
  const int top = static_cast<int>(y) + static_cast<int>(title.y);
  return position.x >= left && position.x < left + title.GetWidth() && position.y >= top &&
         position.y < top + title.GetHeight() / 2;
}

void SubScenarioItem::SetHovered(int value) {
  const int before = hovered;
  hovered = value;
  // Events fire only on a change, so repeated moves over the same title send a single Enter.
  if (before != value) FireEvent(value == 1 ? Controls::Enter : Controls::Leave);
}

void SubScenarioItem::OnMouseMove(const Input::Point& position) {
  if (!Reached()) return;
  Objects::Object* cursor = layout.Find(ElementName("cursor"));
  if (!cursor) return;
  const bool over = OnTitle(position);
  const auto* settings = Setting::SettingManager::GetInstance();
  // Without settings, the title stays white even under the pointer.
  title.SetColour(over && settings ? settings->special.memorySelectColor : kWhite);
  SetHovered(over ? 1 : 0);
  if (over) RequestCursor(Input::Hand);
  cursor->alpha = over ? 255 : 0;
  cursor->visible = over ? 1 : 0;
}

void SubScenarioItem::OnLButtonUp(const Input::Point& position) {
  if (Reached() && OnTitle(position)) FireEvent(Controls::Click);
}

}  // namespace Scenes
