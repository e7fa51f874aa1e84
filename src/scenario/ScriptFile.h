#pragma once
#include <string>

#include "io/StdioFileMediator.h"

namespace Scenario {

// Opens a script by its name (without folder and extension) on a line reader: the
// scenario folder's "<name>.qz" from the resource packs when the pack setting is 2, else
// from disk. A name that would leave the scenario folder is refused with a log line.
// False, with the reader closed, when the script cannot be opened.
bool OpenScript(IO::StdioFileMediator& reader, const std::string& scriptName);

// Why play cannot resume in the script at the 0-based line, in words for the player
// (the script unnamed, outside the scenario folder or unreadable, or the line outside it:
// below 0 or past its last line); empty when it can.
std::string ResumeRefusal(const std::string& scriptName, int line);

}  // namespace Scenario
