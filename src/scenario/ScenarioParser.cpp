#include "scenario/ScenarioParser.h"

#include <memory>
#include <vector>

#include "debug/DebugManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ElementCollector.h"
#include "scenario/IParserHost.h"
#include "scenario/ScriptFile.h"

namespace Scenario {
namespace {

const std::string kPageSpeakerMark = "＠";

bool EndsPage(const Element& element) { return element.name == "pb" || element.name == "wait"; }

}  // namespace

ScenarioParser::ScenarioParser(IParserHost* host) : host(host) {}

ScenarioParser::~ScenarioParser() = default;

bool ScenarioParser::Open(const std::string& scriptName) {
  lineCounter = 0;
  if (!OpenScript(reader, scriptName)) return false;
  openingThread = std::this_thread::get_id();
  if (auto* marks = AlreadyReadTextManager::GetInstance()) marks->RegisterScript(scriptName);
  return true;
}

void ScenarioParser::Close() {
  reader.Close();
  lineCounter = 0;
}

bool ScenarioParser::ParseNext() {
  if (!IsOpen() || !host || !host->HasPlayScreen()) return false;
  if (std::this_thread::get_id() == openingThread) host->SetTextBoxScriptName(host->GetScriptName());
  const PlayerNames names = host->GetPlayerNames();
  ElementCollector& buffer = host->GetParseBuffer();
  std::string line;
  while (reader.ReadString(line)) {
    const auto number = static_cast<std::int32_t>(lineCounter);
    line = line.substr(0, line.find("//"));
    // A speaker line keeps its placeholders: the name command fills them in.
    const bool speakerLine = line.compare(0, kPageSpeakerMark.size(), kPageSpeakerMark) == 0;
    std::vector<std::unique_ptr<Element>> elements;
    if (!elementParser.Parse(line, elements, speakerLine ? nullptr : &names))
      Debug::DebugManager::Log("script \"" + host->GetScriptName() + "\" line " + std::to_string(number + 1) +
                               ": a \"<\" opens no tag; read as letters");
    bool pageEnd = false;
    for (auto& element : elements) {
      element->line = number;
      pageEnd = pageEnd || EndsPage(*element);
      buffer.elements.push_back(std::move(element));
    }
    ++lineCounter;
    if (pageEnd) return true;
  }
  auto end = std::make_unique<Element>();
  end->name = "scenarioend";
  end->line = static_cast<std::int32_t>(lineCounter);
  buffer.elements.push_back(std::move(end));
  Close();
  return false;
}

void ScenarioParser::SkipToLine(std::uint32_t targetLine) {
  if (!IsOpen()) return;
  std::string line;
  while (lineCounter < targetLine && reader.ReadString(line)) ++lineCounter;
}

bool ScenarioParser::SubstitutePlaceholders(std::string& text) const {
  if (text.empty() || !host) return false;
  return ReplacePlaceholders(text, host->GetPlayerNames());
}

}  // namespace Scenario
