#!/usr/bin/env bash
# The source checks the test command runs catch what they are for: each include form that
# climbs a floor turns the floors check red, a listed one passes it, each include of a platform
# library outside the platform folder turns the seam check red, and each kind of file-local
# name declared in two files of a unity folder turns the names check red, naming both files;
# clean trees pass.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

expect() {  # expect pass|fail "what" command... (on fail, every further word must be in the output)
  local want=$1 what=$2 output status=0
  shift 2
  local -a command=() needles=()
  while (($#)) && [[ $1 != -- ]]; do command+=("$1"); shift; done
  (($#)) && shift && needles=("$@")
  output=$("${command[@]}" 2>&1) || status=$?
  if [[ $want == pass && $status -ne 0 ]] || [[ $want == fail && $status -eq 0 ]]; then
    echo "check test: $what: expected the check to $want, it did not:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
    return
  fi
  for needle in "${needles[@]}"; do
    if [[ $output != *"$needle"* ]]; then
      echo "check test: $what: the message does not name $needle:" >&2
      echo "$output" >&2
      failures=$((failures + 1))
    fi
  done
}

# The floors check on a two-floor tree, with one planted include at a time: each way of writing
# an include counts, as the compiler resolves it, whatever the including file's ending.
floors="$scratch/src"
mkdir -p "$floors/io/sub" "$floors/scenes"
cat >"$floors/README.md" <<'EOF'
# Engine floors

1. `io`
2. `scenes`

## Calls upward
EOF
echo '#pragma once' >"$floors/scenes/Scene.h"
echo '#include "Scene.h"' >"$floors/scenes/Title.cpp"
echo '#include <vector>' >"$floors/io/Save.cpp"
echo '#include "Save.h"' >>"$floors/io/Save.cpp"
expect pass "floors, clean tree" python3 scripts/check-floors.py "$floors"
for form in '"scenes/Scene.h"' '<scenes/Scene.h>' '"../scenes/Scene.h"' '"./../scenes/Scene.h"' \
            '"../../src/scenes/Scene.h"' "\"$floors/scenes/Scene.h\""; do
  printf '#include <vector>\n#include %s\n' "$form" >"$floors/io/Planted.cpp"
  expect fail "floors, io includes $form" python3 scripts/check-floors.py "$floors" -- io/Planted.cpp:2 scenes/Scene.h
done
rm "$floors/io/Planted.cpp"
printf '#include "../../scenes/Scene.h"\n' >"$floors/io/sub/Planted.cpp"
expect fail "floors, io/sub includes ../../scenes" python3 scripts/check-floors.py "$floors" -- io/sub/Planted.cpp
rm "$floors/io/sub/Planted.cpp"
printf '#  include  <scenes/Scene.h>  // spaced\n' >"$floors/io/Planted.cpp"
expect fail "floors, spaced include" python3 scripts/check-floors.py "$floors" -- io/Planted.cpp
rm "$floors/io/Planted.cpp"
printf '#pragma once\n#include "scenes/Scene.h"\n' >"$floors/io/Planted.inl"
expect fail "floors, an .inl file includes scenes" python3 scripts/check-floors.py "$floors" -- io/Planted.inl
# Opened before through a file of a higher floor, the include is still the file's own.
printf '#include "scenes/Scene.h"\n#include "io/Planted.inl"\n' >"$floors/scenes/Early.cpp"
expect fail "floors, an include of a header opened before" python3 scripts/check-floors.py "$floors" -- io/Planted.inl
rm "$floors/io/Planted.inl" "$floors/scenes/Early.cpp"
# An upward include listed under "Calls upward" passes; a listed one that is gone fails.
cp "$floors/README.md" "$scratch/README.md"
echo '- `io/Listed.cpp` → `scenes/Scene.h`: planted.' >>"$floors/README.md"
printf '#include "scenes/Scene.h"\n' >"$floors/io/Listed.cpp"
expect pass "floors, a listed upward include" python3 scripts/check-floors.py "$floors"
rm "$floors/io/Listed.cpp"
expect fail "floors, a listed include that is gone" python3 scripts/check-floors.py "$floors" -- README.md io/Listed.cpp
mv "$scratch/README.md" "$floors/README.md"

# The platform-seam check on a tree with a platform folder, with one planted include at a time.
seam="$scratch/seam"
mkdir -p "$seam/platform" "$seam/io"
echo '#include <SDL.h>' >"$seam/platform/Window.cpp"
echo '#include "io/Save.h"' >"$seam/io/Save.cpp"
expect pass "seam, clean tree" bash scripts/check-platform-seam.sh "$seam"
for form in '<SDL.h>' '"SDL2/SDL.h"' '"/usr/include/SDL2/SDL.h"' '"../../usr/include/GL/gl.h"' 'FT_FREETYPE_H'; do
  printf '#include %s\n' "$form" >"$seam/io/Planted.cpp"
  expect fail "seam, io includes $form" bash scripts/check-platform-seam.sh "$seam" -- io/Planted.cpp
done
rm "$seam/io/Planted.cpp"
printf '#include <SDL.h>\n' >"$seam/io/Planted.inl"
expect fail "seam, an .inl file includes SDL" bash scripts/check-platform-seam.sh "$seam" -- io/Planted.inl
rm "$seam/io/Planted.inl"

# The names check, on planted pairs of files in one process (a Python start is not cheap).
python3 scripts/test-check-unity-names.py || failures=$((failures + 1))

if ((failures)); then
  echo "$failures check test(s) failed." >&2
  exit 1
fi
