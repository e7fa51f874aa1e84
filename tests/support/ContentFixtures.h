#pragma once
#include <memory>
#include <string>

#include "io/PackedFileManager.h"

namespace TestSupport {

// Puts the resource tree of tests/fixtures/content (object files, layouts and their
// sheets) into the resource folder of the running game's file manager. With `pack`, its
// folders are packed there instead, the `pack` setting is turned on and the returned
// pack manager, which the caller keeps while it reads, holds them.
std::unique_ptr<IO::PackedFileManager> InstallContentFixtures(bool pack = false);

// The full cp932 path of a fixture file in the game's object folder ("UI\\ok.qzobj").
std::string ObjectFile(const std::string& relative);

}  // namespace TestSupport
