#!/usr/bin/env bash
# The source checks the test command runs catch what they are for: each include form that
# climbs a floor turns the floors check red, and each kind of file-local name declared in two
# files of a unity folder turns the names check red, naming both files; clean trees pass.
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

# The floors check on a two-floor tree, with one planted include at a time.
floors="$scratch/floors"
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
expect pass "floors, clean tree" bash scripts/check-floors.sh "$floors"
for form in '"scenes/Scene.h"' '<scenes/Scene.h>' '"../scenes/Scene.h"' '"./../scenes/Scene.h"'; do
  printf '#include %s\n' "$form" >"$floors/io/Planted.cpp"
  expect fail "floors, io includes $form" bash scripts/check-floors.sh "$floors" -- io/Planted.cpp scenes/Scene.h
done
rm "$floors/io/Planted.cpp"
printf '#include "../../scenes/Scene.h"\n' >"$floors/io/sub/Planted.cpp"
expect fail "floors, io/sub includes ../../scenes" bash scripts/check-floors.sh "$floors" -- io/sub/Planted.cpp
rm "$floors/io/sub/Planted.cpp"
printf '#  include  <scenes/Scene.h>  // spaced\n' >"$floors/io/Planted.cpp"
expect fail "floors, spaced include" bash scripts/check-floors.sh "$floors" -- io/Planted.cpp
rm "$floors/io/Planted.cpp"

# The names check, on planted pairs of files in one process (a Python start is not cheap).
python3 scripts/test-check-unity-names.py || failures=$((failures + 1))

if ((failures)); then
  echo "$failures check test(s) failed." >&2
  exit 1
fi
