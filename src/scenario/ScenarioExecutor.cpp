#include "scenario/ScenarioExecutor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "debug/DebugManager.h"
#include "platform/system/Clock.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementCollector.h"
#include "scenario/IExecutorHost.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace Scenario {
namespace {

// Read as "%d" reads it (blanks, a sign, digits; what follows the number is ignored),
// refusing a text without a number and one outside 0 to INT32_MAX.
bool ParseTime(const std::string& text, std::int32_t& milliseconds) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || value < 0 || value > INT32_MAX) return false;
  milliseconds = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

bool ScenarioExecutor::FramePlaces::Enter(const std::string& script, int line, std::uint64_t queueClears) {
  if (++count > kElementsPerFrame) return false;
  const bool sameRun = queueClears == lastClears && script == lastScript && line == lastLine;
  const int rank = sameRun ? ordinal + 1 : 0;
  if (!places.emplace(script, line, rank).second) return false;
  lastScript = script;
  lastLine = line;
  lastClears = queueClears;
  ordinal = rank;
  return true;
}

ScenarioExecutor::ScenarioExecutor(IExecutorHost* host) : host(host) {}

void ScenarioExecutor::ReportLoop(const FramePlaces& passed, const Element& element) {
  const std::string script = host->GetPlayScriptFile();
  if (!toldLoops.emplace(script, element.line).second) return;
  if (passed.Full()) {
    Debug::DebugManager::Log("The script runs " + std::to_string(kElementsPerFrame) +
                             " elements without a page or a wait; it goes on at the next frame from " + script +
                             " line " + std::to_string(element.line) + ".");
    return;
  }
  Debug::DebugManager::Log("The script loops without a page or a wait: from " + passed.LastScript() + " line " +
                           std::to_string(passed.LastLine()) + " back to " + script + " line " +
                           std::to_string(element.line) + "; it runs one round a frame.");
}

ScenarioExecutor::~ScenarioExecutor() = default;

StateId ScenarioExecutor::Execute() {
  FramePlaces passed;
  while (std::unique_ptr<Element> element = host->GetExecutionQueue().PopFront()) {
    // A script that comes back to where it was in this frame would never let the frame
    // end: the element waits for the next one.
    if (!passed.Enter(host->GetPlayScriptFile(), element->line, host->GetExecutionQueue().clears)) {
      ReportLoop(passed, *element);
      host->GetExecutionQueue().elements.push_front(std::move(element));
      return StateId::Playing;
    }
    const PlayMode mode = host->GetPlayMode();
    std::int32_t delay = GetDelay(element.get());
    if (mode == PlayMode::SkipRead || mode == PlayMode::SkipAll) delay = 0;
    StateId result = StateId::Playing;
    if (host->IsInSelectItem() && element->name == "bgm") {
      // Music inside a choice's item plays only while jumping to the choice.
      if (mode == PlayMode::Jump) result = Dispatch(element.get());
    } else if (delay > 0 && mode != PlayMode::Jump) {
      AddPending(std::move(element), delay);
      continue;
    } else {
      result = Dispatch(element.get());
    }
    if (result != StateId::Playing) return result;
  }
  return StateId::Playing;
}

StateId ScenarioExecutor::Dispatch(const Element* element) {
  if (!element) return StateId::Playing;
  const CommandManager* commands = CommandManager::GetInstance();
  ScriptCommand* command = commands ? commands->Find(element->name) : nullptr;
  if (!command) return StateId::Playing;
  ShowExecutingPosition(*element);
  return command->Execute(host ? host->GetScene() : nullptr, *element);
}

void ScenarioExecutor::ShowExecutingPosition(const Element& element) const {
  const auto* settings = Setting::SettingManager::GetInstance();
  const auto* debug = Debug::DebugManager::GetInstance();
  if (!host || !settings || settings->system.debugWindow == 0 || !debug || !debug->GetWindow()) return;
  debug->GetWindow()->SetExecutingPosition(host->GetPlayScriptFile(), element.line);
}

std::int32_t ScenarioExecutor::GetDelay(const Element* element) const {
  if (!element || element->name == "wait") return 0;
  const std::string time = element->GetAttribute("time");
  if (time.empty()) return 0;
  if (!IsDelayable(element->name)) {
    Debug::DebugManager::Log("無効なtime指定です。(" + element->name + ")");
    return 0;
  }
  std::int32_t delay = 0;
  if (!ParseTime(time, delay)) {
    Debug::DebugManager::Log("<" + element->name + "> : timeの値が不正です。(" + time + ")");
    return 0;
  }
  return delay;
}

bool ScenarioExecutor::IsDelayable(const std::string& tag) {
  return std::find(DelayableTags.begin(), DelayableTags.end(), std::string_view(tag)) != DelayableTags.end();
}

void ScenarioExecutor::AddPending(std::unique_ptr<Element> element, std::int32_t delay) {
  auto entry = std::make_unique<WaitCommand>();
  entry->startTime = Platform::TimeGetTime();
  entry->delay = std::max(delay, 0);
  entry->element = std::move(element);
  pending.push_back(std::move(entry));
}

void ScenarioExecutor::UpdatePending() {
  // The due entries leave the list before any runs, so that a command may change it.
  std::list<std::unique_ptr<WaitCommand>> due;
  for (auto it = pending.begin(); it != pending.end();) {
    const auto next = std::next(it);
    if (Platform::TimeGetTime() - (*it)->startTime >= static_cast<std::uint32_t>((*it)->delay))
      due.splice(due.end(), pending, it);
    it = next;
  }
  for (const auto& entry : due) Dispatch(entry->element.get());
}

void ScenarioExecutor::FlushPending() {
  std::list<std::unique_ptr<WaitCommand>> all;
  all.swap(pending);
  for (const auto& entry : all) Dispatch(entry->element.get());
}

void ScenarioExecutor::ClearPending() { pending.clear(); }

bool ScenarioExecutor::SavePending(SQLite::Connection& connection, std::int32_t playDataId) const {
  auto statement = connection.Prepare(
      "INSERT INTO waitingcommand (playdata_id, commandorder, time, name, argument) VALUES (?,?,?,?,?)");
  // A savepoint: its own transaction when none is open, a part of the caller's otherwise.
  if (!statement || !connection.Execute("SAVEPOINT waitingcommand;")) return false;
  bool written = true;
  std::int32_t order = 0;
  for (const auto& entry : pending) {
    statement->Reset();
    written = statement->BindInt(1, playDataId) && statement->BindInt(2, order) &&
              statement->BindInt64(3, static_cast<std::uint32_t>(entry->delay)) &&
              statement->BindText(4, entry->element->name) && statement->BindText(5, entry->element->ToString()) &&
              statement->Execute();
    if (!written) break;
    ++order;
  }
  statement->Finalize();
  if (written && connection.Execute("RELEASE waitingcommand;")) return true;
  connection.Execute("ROLLBACK TO waitingcommand;");
  connection.Execute("RELEASE waitingcommand;");
  return false;
}

bool ScenarioExecutor::LoadPending(SQLite::Connection& connection, std::int32_t playDataId) {
  auto statement =
      connection.Prepare("SELECT time, name, argument FROM waitingcommand WHERE playdata_id = ? ORDER BY commandorder");
  if (!statement) {
    Debug::DebugManager::Log("scenario executor deserialize error(" + std::to_string(playDataId) + ")");
    return false;
  }
  ClearPending();
  statement->BindInt(1, playDataId);
  while (statement->Step()) {
    // Read as a double so that a value beyond 32 bits is seen whole.
    double time = 0;
    std::string name;
    std::string argument;
    if (!statement->GetDouble(0, time) || !statement->GetText(1, name) || !statement->GetText(2, argument)) break;
    if (!IsDelayable(name)) {
      Debug::DebugManager::Log("waitingcommand: refused tag (" + name + ")");
      continue;
    }
    std::int32_t delay = 0;
    if (time >= 0 && time <= INT32_MAX)
      delay = static_cast<std::int32_t>(time);
    else
      Debug::DebugManager::Log("waitingcommand: refused time of <" + name + ">; it runs at once");
    auto element = std::make_unique<Element>();
    element->name = name;
    element->FromString(argument);
    AddPending(std::move(element), delay);
  }
  return true;
}

}  // namespace Scenario
