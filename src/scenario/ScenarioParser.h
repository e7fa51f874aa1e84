#pragma once
#include <cstdint>
#include <string>
#include <thread>

#include "io/StdioFileMediator.h"
#include "scenario/ElementParser.h"

namespace Scenario {

class IParserHost;

// Reads the conductor's script page by page into its parse buffer. A page is the lines up
// to and including the first that holds a "pb" or "wait"; the end of the script adds one
// "scenarioend". The first page of a start runs on the main thread, later ones on the
// parse-ahead worker.
class ScenarioParser {
public:
  explicit ScenarioParser(IParserHost* host);
  virtual ~ScenarioParser();

  // Opens the script from its first line and registers it with the read marks.
  bool Open(const std::string& scriptName);
  void Close();
  bool IsOpen() const { return reader.mode != IO::StdioFileMediator::kNone; }
  // True when the page ended on a "pb" or "wait"; false at the end of the script (the
  // "scenarioend" is then in the buffer and the script closed) or with nothing open.
  bool ParseNext();
  // Reads and drops lines until `lineCounter` reaches the target line.
  void SkipToLine(std::uint32_t targetLine);
  // Puts the player's names in place of "%name%" and "%family%"; false for an empty text,
  // else whether it held either.
  bool SubstitutePlaceholders(std::string& text) const;

  IParserHost* host;
  // The 0-based number of the next line.
  std::uint32_t lineCounter = 0;
  IO::StdioFileMediator reader;
  ElementParser elementParser;

private:
  // The thread that opened the script: the main thread.
  std::thread::id openingThread;
};

}  // namespace Scenario
