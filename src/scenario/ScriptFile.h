#pragma once
#include <string>

#include "io/StdioFileMediator.h"

namespace Scenario {

// Opens a script by its name (without folder and extension) on a line reader: the
// scenario folder's "<name>.qz" from the resource packs when the pack setting is 2, else
// from disk. A name that would leave the scenario folder is refused with a log line.
// False, with the reader closed, when the script cannot be opened.
bool OpenScript(IO::StdioFileMediator& reader, const std::string& scriptName);

}  // namespace Scenario
