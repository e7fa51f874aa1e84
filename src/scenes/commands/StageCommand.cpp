/*
 * Shared helpers for stage commands: gating by play mode and choice item, finding the stage, and
 * reading numbers and word lists from attribute text. Numbers go through strtoll and strtof, so
 * leading blanks and a sign are accepted and trailing text is ignored.
 */
#include "scenes/commands/StageCommand.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Scenario {

// Same test as PassesSelectItemGate, exposed publicly for stage code.
bool StageCommand::SelectItemGateOpen(const Scenes::ScenarioScene& screen) {
  return Jumping(screen) == InSelectItem(screen);
}

Scenes::ScenarioScene* StageCommand::GatedPlayScreen(Scenes::Scene* scene) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  return screen && SelectItemGateOpen(*screen) ? screen : nullptr;
}

PlayMode StageCommand::ModeOf(Scenes::Scene* scene) {
  const Scenes::ScenarioScene* screen = PlayScreen(scene);
  return screen ? screen->conductor.mode : PlayMode::Normal;
}

bool StageCommand::ShowsAtOnce(PlayMode mode) {
  // A jump counts as well as both skip modes.
  return mode == PlayMode::SkipRead || mode == PlayMode::SkipAll || mode == PlayMode::Jump;
}

Objects::ObjectManager* StageCommand::StageOr(Objects::ObjectManager* stage) {
  if (stage) return stage;
  auto* scenes = Scenes::SceneManager::GetInstance();
  // Null when there is no scene manager or no current scene.
  return scenes && scenes->currentScene ? &scenes->currentScene->objectManager : nullptr;
}

namespace {

// False for a text without a number; a number beyond a long long saturates.
bool ReadNumber(const std::string& text, long long& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll stops at the first non-digit, so "12px" reads 12. For "px", end stays at begin, which
  // signals no number.
  value = std::strtoll(begin, &end, 10);
  return end != begin;
}

}  // namespace

bool StageCommand::ReadInt(const std::string& text, int& value, int fallback) {
  long long read = 0;
  if (!ReadNumber(text, read)) {
    value = fallback;
    return true;
  }
  // Example: "3000000000" fits a long long but exceeds INT_MAX, so the call returns false and
  // value keeps its old content.
  if (read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}

int StageCommand::ReadClamped(const std::string& text, int low, int high) {
  long long read = 0;
  if (!ReadNumber(text, read)) read = 0;
  // Example: "250" with [0, 100] gives 100. Text without a number becomes 0 before clamping, so a
  // range above 0 yields low.
  return static_cast<int>(std::clamp<long long>(read, low, high));
}

bool StageCommand::ReadFloat(const std::string& text, float& value, float fallback) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const float read = std::strtof(begin, &end);
  // A text without a number is still a success, with value set to fallback.
  if (end == begin) {
    value = fallback;
    return true;
  }
  // strtof gives infinity on overflow, and the texts "inf" and "nan" also parse; all of these are
  // rejected here.
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

std::vector<std::string> StageCommand::SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The appended space flushes the last word inside the loop. Example: "a,, b" gives "a" and "b".
  for (const char c : text + " ") {
    if (c != ' ' && c != ',') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

}  // namespace Scenario
