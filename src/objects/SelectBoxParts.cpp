/*
 * Builds and shows one choice box. Initialize loads the box layout, keeps its button, places the
 * text at the layout's mark, and sets the trimmed choice in the choice font with the history word
 * colours. Each frame, Draw copies the box's offsets and alpha into the layout and into every
 * letter, and mouse events pass straight to the layout.
 */
#include "objects/SelectBoxParts.h"

#include "debug/DebugManager.h"
#include "settings/SettingManager.h"

namespace Objects {
namespace {

// Matches space and tab through carriage return; a cp932 byte above 0x7F, which is negative as
// char, never matches.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trail bytes of cp932 are never blanks, so the ends can be cut byte by byte.
std::string Trimmed(const std::string& value) {
  // "  ab \n" ends with first 2 and last 4, giving "ab"; an all-blank string gives an empty one.
  std::size_t first = 0;
  std::size_t last = value.size();
  while (first < last && IsBlank(value[first])) ++first;
  while (last > first && IsBlank(value[last - 1])) --last;
  return value.substr(first, last - first);
}

}  // namespace

SelectBoxParts::~SelectBoxParts() { layout.Release(); }

void SelectBoxParts::Initialize() {
  layout.Load(kLayoutName);
  // Stays transparent until Draw hands down the box's alpha.
  layout.alpha = 0;
  layout.visible = 1;
  button = dynamic_cast<Controls::Button*>(layout.Find(kButtonName));
  if (const Object* mark = layout.Find(kTextMarkName)) {
    text.x = mark->x;
    text.y = mark->y;
  } else {
    Debug::DebugManager::Log(std::string("select box: no ") + kTextMarkName + " in " + kLayoutName);
  }
  // Cleared before the early returns, so an empty choice or missing settings leave no letters
  // behind.
  text.Clear();
  if (choiceText.empty()) return;
  choiceText = Trimmed(choiceText);
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return;
  const Setting::SettingFont& choiceFont = settings->select.font;
  const Setting::SettingFont& colours = settings->history.wordFont;
  Platform::LetterStyle style = colours.Style();
  style.font = Platform::FontKey(choiceFont.Name, choiceFont.size);
  text.SetText(choiceText, style);
  for (const auto& letter : text.letters) letter->SetAlpha(0);
}

void SelectBoxParts::Release() {
  button = nullptr;
  layout.Release();
}

void SelectBoxParts::Update() {
  // Runs only at visible 1, while Draw runs for any non-zero value.
  if (visible != 1) return;
  layout.Update();
  text.Update();
}

void SelectBoxParts::Draw() {
  if (visible == 0) return;
  layout.offsetX = offsetX;
  layout.offsetY = offsetY;
  layout.alpha = alpha;
  layout.Draw();
  text.offsetX = offsetX;
  text.offsetY = offsetY;
  for (const auto& letter : text.letters) letter->SetAlpha(alpha);
  text.Draw();
}

void SelectBoxParts::OnLButtonDown(const Input::Point& position) { layout.OnLButtonDown(position); }
void SelectBoxParts::OnLButtonUp(const Input::Point& position) { layout.OnLButtonUp(position); }
void SelectBoxParts::OnMouseMove(const Input::Point& position) { layout.OnMouseMove(position); }

void SelectBoxParts::MoveBy(int dx, int dy) {
  // Shifts rather than sets, so each call adds to where the parts already are.
  for (const auto& child : layout.children) {
    child->x += static_cast<float>(dx);
    child->y += static_cast<float>(dy);
  }
  text.x += static_cast<float>(dx);
  text.y += static_cast<float>(dy);
}

}  // namespace Objects
