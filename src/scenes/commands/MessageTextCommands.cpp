/*
 * Turns the message tags of a script into letters, line breaks, speaker names, page ends, waits,
 * and font, colour and ruby changes on the play screen's current text box. Each tag name is
 * registered to a command whose Execute returns the state the scene plays on: Playing takes the
 * next tag at once, while TextWait, TimeWait and KeyWait hold it. Colour is a stack that color
 * pushes and /color pops, and each new letter reads its top through LetterColour. Between ruby and
 * /ruby, letter tags collect base characters on the open ruby, and /ruby turns them into letters,
 * so the two tags must pair. Every tag but /font does nothing while jumping, and pb clears the
 * page's resume-line flag that the next letter consults.
 */
#include "scenes/commands/MessageTextCommands.h"

#include <cstdlib>
#include <utility>

#include "debug/DebugManager.h"
#include "objects/TextLetter.h"
#include "platform/system/Clock.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/ScenarioParser.h"
#include "scenes/ScenarioScene.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace Scenario {
namespace {

// Each tag name maps to the factory of its command; a closing tag is a separate name with a
// leading slash.
ORVANE_REGISTER(CommandRegistrar, "letter", &MakeCommand<LetterCommand>);
ORVANE_REGISTER(CommandRegistrar, "name", &MakeCommand<NameCommand>);
ORVANE_REGISTER(CommandRegistrar, "pb", &MakeCommand<PBCommand>);
ORVANE_REGISTER(CommandRegistrar, "wait", &MakeCommand<WaitCommand>);
ORVANE_REGISTER(CommandRegistrar, "font", &MakeCommand<FontCommand>);
ORVANE_REGISTER(CommandRegistrar, "/font", &MakeCommand<FontEndCommand>);
ORVANE_REGISTER(CommandRegistrar, "color", &MakeCommand<ColorCommand>);
ORVANE_REGISTER(CommandRegistrar, "/color", &MakeCommand<ColorEndCommand>);
ORVANE_REGISTER(CommandRegistrar, "ruby", &MakeCommand<RubyCommand>);
ORVANE_REGISTER(CommandRegistrar, "/ruby", &MakeCommand<RubyEndCommand>);

// A letter whose value is exactly this breaks the line, and the message text records the break as
// kBreakTag.
constexpr const char* kLineFeed = "\n";
constexpr const char* kBreakTag = "<br>";
// The letter colour used when the box's style cannot be found.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The current box of a play screen that is not jumping; null otherwise.
Objects::TextBox* WritableBox(Scenes::ScenarioScene* screen) {
  return screen && screen->conductor.mode != PlayMode::Jump ? screen->GetCurrentTextBox() : nullptr;
}

// The colour of new letters: the glossary colour inside a glossary span, else the top of
// the colour stack, else the style's font colour.
std::uint32_t LetterColour(const Objects::TextBox& box) {
  const auto* settings = Setting::SettingManager::GetInstance();
  // A glossary span wins over the colour stack, so a color tag inside a tip span does not recolour
  // its letters; this needs the settings to exist.
  if (!box.tipName.empty() && settings) return settings->tips.textBoxColor;
  if (!box.message.colourStack.empty()) return box.message.colourStack.back();
  const auto* style = Objects::TextBox::FindStyle(box.name);
  return style ? style->font.foreColor : kWhite;
}

// The message's letters in its font and outline colours, filled with `colour`.
Platform::LetterStyle MessageStyle(const Objects::DecorativeText& message, std::uint32_t colour) {
  return {message.fontKey, colour, message.shadowColour, message.lineColour, message.withShadow != 0,
          message.withLine != 0};
}

void AddMessageLetter(Objects::TextBox& box, const std::string& character, std::uint32_t colour) {
  box.message.AddLetter(character, MessageStyle(box.message, colour));
}

// A letter of a glossary span becomes a link where its glyph stands.
void LinkLastLetter(Objects::TextBox& box) {
  // Only inside a glossary span: the link's index is the letter's position, so the fifth letter
  // gets 4, and its rectangle covers the glyph's width and height from its x and y.
  if (box.tipName.empty() || box.message.letters.empty()) return;
  const Objects::TextLetter& glyph = *box.message.letters.back();
  const int position = static_cast<int>(box.message.letters.size()) - 1;
  box.AddLinkRect(glyph.x, glyph.y, glyph.x + glyph.GetWidth(), glyph.y + glyph.GetHeight(), position);
}

// The first letter after a save point that ended a jump opens the box the save point hid,
// unless a "textbox" tag has hidden the box since.
void OpenBoxHiddenAtJumpEnd(Scenes::ScenarioScene& screen, Objects::TextBox& box) {
  // std::exchange clears the flag whether or not the box opens, so only the first letter after the
  // jump end tries to open it.
  if (!std::exchange(screen.openTextBoxAtNextLetter, false)) return;
  if (box.state == Objects::Hidden && screen.scriptTextBoxVisible != 0) box.SetState(Objects::Opening);
}

// A page no tag opened or led play to resumes at its first letter: the tags before it have
// changed the stage a load restores, and running them again would change it twice.
void TakeUnopenedPagesResumeLine(ScenarioConductor& conductor, int line) {
  if (!conductor.pageHasResumeLine) conductor.SetResumeLine(line);
}

}  // namespace

StateId LetterCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  Objects::TextBox* box = WritableBox(screen);
  const std::string value = element.GetAttribute("value");
  // An element without attributes or with an empty value adds nothing and leaves the resume line
  // untouched.
  if (!box || element.attributes.empty() || value.empty()) return StateId::Playing;
  OpenBoxHiddenAtJumpEnd(*screen, *box);
  // The line break that ends the line before a page runs after that page's end.
  if (value != kLineFeed) TakeUnopenedPagesResumeLine(screen->conductor, element.line);
  Objects::DecorativeText& message = box->message;
  // A break moves the cursor to the start of the next line, one line height down, and records it
  // in the text, but adds no letter and no link.
  if (value == kLineFeed) {
    message.cursorX = 0;
    message.cursorY += message.lineHeight;
    message.text += kBreakTag;
    return StateId::Playing;
  }
  // Inside a ruby span the character waits on the open ruby's base list and gets no link here;
  // /ruby adds it as a letter later.
  if (message.rubyOpen == 1) {
    if (Objects::Ruby* open = message.GetLastRuby()) open->baseCharacters.push_back(value);
    return StateId::Playing;
  }
  // The colour is read for each letter, so a color tag in the middle of a line changes only the
  // letters after it.
  AddMessageLetter(*box, value, LetterColour(*box));
  LinkLastLetter(*box);
  return StateId::Playing;
}

StateId NameCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  Objects::TextBox* box = WritableBox(screen);
  if (!box || element.attributes.empty()) return StateId::Playing;
  // A box that is already shown or opening is left alone, so a second name tag does not restart
  // its opening.
  if (box->state != Objects::Shown && box->state != Objects::Opening) box->SetState(Objects::Opening);
  std::string speaker = element.GetAttribute("value");
  // Placeholders in the name are replaced in place; the return value tells whether the player's
  // name was used, and the box keeps it as usesPlayerName.
  const bool player = screen->conductor.parser->SubstitutePlaceholders(speaker);
  box->SetSpeakerName(speaker);
  box->usesPlayerName = player ? 1 : 0;
  box->sourceLine = element.line;
  // Unlike a letter, a name always sets the resume line, so a page with a speaker resumes at its
  // name tag.
  screen->conductor.SetResumeLine(element.line);
  return StateId::Playing;
}

StateId PBCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  // Without a play screen this still returns TextWait; while jumping it returns Playing, so the
  // page passes without a wait and without OnMessageDone.
  if (!screen) return StateId::TextWait;
  if (Jumping(*screen)) return StateId::Playing;
  if (Objects::TextBox* box = screen->GetCurrentTextBox()) box->OnMessageDone();
  screen->conductor.waitStartTime = Platform::TimeGetTime();
  // The wait's clock starts here, and pageHasResumeLine is cleared so that the next page's first
  // letter that is not a break takes its own line as the resume line.
  screen->conductor.newPage = 1;
  screen->conductor.pageHasResumeLine = false;
  return StateId::TextWait;
}

StateId WaitCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen) || InSelectItem(*screen)) return StateId::Playing;
  const std::string time = element.GetAttribute("time");
  const std::string key = element.GetAttribute("key");
  std::int32_t duration = 0;
  StateId result = StateId::Playing;
  // Example: time "500" with key "true" gives KeyWait with a duration of 500; time "500" alone
  // gives a TimeWait of 500; key "false" alone gives a TimeWait with duration 0. A time that is
  // not a number reads as 0 through atoi.
  if (!time.empty()) {
    duration = std::atoi(time.c_str());
    result = StateId::TimeWait;
  }
  if (!key.empty()) result = key == "true" ? StateId::KeyWait : StateId::TimeWait;
  screen->conductor.waitDuration = duration;
  screen->conductor.waitStartTime = Platform::TimeGetTime();
  return result;
}

StateId FontCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen)) return StateId::Playing;
  const std::string face = element.GetAttribute("name");
  const std::string size = element.GetAttribute("size");
  // Both attributes are needed, and a missing one logs and leaves the font unchanged; unlike
  // color, this tag is not stopped inside a choice block.
  if (face.empty()) {
    Debug::DebugManager::Log("<font>：nameの指定が必要です。");
    return StateId::Playing;
  }
  if (size.empty()) {
    Debug::DebugManager::Log("<font>:sizeの指定が必要です。");
    return StateId::Playing;
  }
  // The size passes through atoi, so a value that is not a number gives size 0.
  if (Objects::TextBox* box = screen->GetCurrentTextBox())
    box->message.fontKey = Platform::FontKey(face, std::atoi(size.c_str()));
  return StateId::Playing;
}

StateId FontEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  Objects::TextBox* box = screen ? screen->GetCurrentTextBox() : nullptr;
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!box || !settings) return StateId::Playing;
  const Setting::TextBoxSetting::TextBox* last = nullptr;
  // The loop keeps the last style whose type matches the current box name, so a later duplicate
  // entry wins; with no match, the font stays as the font tag left it.
  for (const auto& style : settings->textBox.textBox)
    if (style.type == screen->currentTextBoxName) last = &style;
  if (last) box->message.fontKey = Platform::FontKey(last->font.Name, last->font.size);
  return StateId::Playing;
}

StateId ColorCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen) || InSelectItem(*screen)) return StateId::Playing;
  const std::string value = element.GetAttribute("value");
  if (value.empty()) {
    Debug::DebugManager::Log("<color>：valueの指定が必要です。");
    return StateId::Playing;
  }
  // At most six hexadecimal digits, red first; anything else reads as black.
  const auto colour = static_cast<std::uint32_t>(std::strtoul(value.substr(0, 6).c_str(), nullptr, 16));
  // The new colour stays on top of the stack until its /color, so nested tags stack: red then
  // blue, and /color returns to red.
  if (Objects::TextBox* box = screen->GetCurrentTextBox()) box->message.colourStack.push_back(colour);
  return StateId::Playing;
}

StateId ColorEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen) || InSelectItem(*screen)) return StateId::Playing;
  Objects::TextBox* box = screen->GetCurrentTextBox();
  // A /color with nothing on the stack is ignored.
  if (box && !box->message.colourStack.empty()) box->message.colourStack.pop_back();
  return StateId::Playing;
}

StateId RubyCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Objects::TextBox* box = WritableBox(PlayScreen(scene));
  const std::string value = element.GetAttribute("value");
  if (!box || value.empty()) return StateId::Playing;
  auto opened = std::make_unique<Objects::Ruby>();
  // CharLength splits the reading into whole characters, so a multi-byte character stays a single
  // entry; a reading of three such characters gives three entries.
  for (std::size_t pos = 0; pos < value.size();) {
    const std::size_t length = Utility::CharLength(value, pos);
    opened->rubyCharacters.push_back(value.substr(pos, length));
    pos += length;
  }
  // The base letters are not added until /ruby, so the current letter count is the index the first
  // of them will get.
  opened->firstLetterIndex = static_cast<int>(box->message.letters.size());
  box->message.rubies.push_back(std::move(opened));
  box->message.rubyOpen = 1;
  return StateId::Playing;
}

StateId RubyEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Objects::TextBox* box = WritableBox(PlayScreen(scene));
  if (!box) return StateId::Playing;
  Objects::DecorativeText& message = box->message;
  // The cursor is read before the base letters are added, so it marks where the base text starts,
  // and LayOutRuby places the reading from there.
  const int startX = message.cursorX;
  const int startY = message.cursorY;
  // The flag is cleared before the ruby check, so a /ruby without an open ruby still ends any
  // collecting.
  message.rubyOpen = 0;
  Objects::Ruby* open = message.GetLastRuby();
  if (!open) return StateId::Playing;
  const std::uint32_t colour = LetterColour(*box);
  for (const std::string& character : open->baseCharacters) {
    AddMessageLetter(*box, character, colour);
    box->AddLinkForLetter(static_cast<int>(message.letters.size()) - 1);
  }
  // Clearing the base list keeps a second /ruby from adding the same letters again.
  open->baseCharacters.clear();
  message.LayOutRuby(*open, MessageStyle(message, colour), startX, startY, false);
  return StateId::Playing;
}

}  // namespace Scenario
