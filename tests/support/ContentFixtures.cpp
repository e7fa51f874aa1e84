/*
 * Copies the fixture tree into the game's resource folder and, when asked, packs its Layout,
 * Object and Texture folders into archives with a Python script, turns the pack setting on and
 * returns a pack manager over them. ObjectFile only prefixes the object folder path.
 */
#include "support/ContentFixtures.h"

#include <filesystem>

#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace TestSupport {
namespace {

// Packs each folder into "<folder>.rpd" beside it and removes the folder.
const char* const kPackFolders = R"(
import os, shutil, sys
sys.path.insert(0, sys.argv[1])
from orvtools import pack
for folder in ("Layout", "Object", "Texture"):
    pack.pack_folder(sys.argv[2], folder)
    shutil.rmtree(os.path.join(sys.argv[2], folder))
)";

}  // namespace

std::unique_ptr<IO::PackedFileManager> InstallContentFixtures(bool pack) {
  namespace fs = std::filesystem;
  const std::string resource = IO::FileManager::GetInstance()->GetPath(IO::Resource);
  // The file manager's paths are cp932, while std::filesystem wants UTF-8.
  const fs::path target = Utility::ToUtf8(resource);
  // Overwriting lets a second install in the same folder replace what the first left.
  fs::copy(fs::path(ORVANE_FIXTURES) / "content", target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  if (!pack) return nullptr;
  // A failed script gives nullptr, just as no packing does, and leaves the setting off.
  if (!RunFolderScript(kPackFolders, target.string())) return nullptr;
  // The setting is turned on before the manager is made and initialized.
  Setting::SettingManager::GetInstance()->system.pack = 1;
  auto packs = std::make_unique<IO::PackedFileManager>();
  packs->Initialize(resource);
  return packs;
}

std::string ObjectFile(const std::string& relative) {
  return IO::FileManager::GetInstance()->GetPath(IO::Object) + relative;
}

}  // namespace TestSupport
