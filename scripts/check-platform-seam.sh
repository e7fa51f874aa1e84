#!/usr/bin/env bash
# The engine reaches SDL, OpenGL, FFmpeg, FreeType, fontconfig and Dear ImGui only through
# the platform layer: fails, naming each line, when a file outside src/platform/, whatever its
# ending, includes one of them, by its name or by a path to it (absolute, or walking up out of
# the source folder). Takes the source folder to check (default: src).
set -euo pipefail
cd "$(dirname "$0")/.."
source_folder="${1:-src}"

libraries='SDL[^">]*|GL/[^">]*|GLES[0-9]*/[^">]*|EGL/[^">]*|KHR/[^">]*|glad/[^">]*|epoxy/[^">]*'
libraries+='|libav[a-z]*/[^">]*|libsw[a-z]*/[^">]*|ft2build\.h|freetype2?/[^">]*|fontconfig/[^">]*'
libraries+='|imgui[^">]*|backends/imgui[^">]*'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*([<\"]((/|\.\./)[^\">]*/)?($libraries)[\">]|FT_[A-Z0-9_]+_H)"

if found=$(grep -rnEI "$pattern" "$source_folder" |
           grep -v "^$source_folder/platform/"); then
  echo "Only $source_folder/platform/ may include the platform libraries:" >&2
  echo "$found" >&2
  exit 1
fi
