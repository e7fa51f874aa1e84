#!/usr/bin/env bash
# The floors of src/README.md hold: fails, naming file and line, on an include from a lower
# floor to a higher one that the README's "Calls upward" does not list, and on a listed include
# that is no longer there, so that the list stays exactly what the sources do. Reads the floors
# (the numbered list under "# Engine floors") and the allowed includes (the lines
# "- `from/File.cpp` → `to/Header.h`: why" under "## Calls upward") from the README itself.
# Every include form counts: <folder/File.h>, "folder/File.h", and a path relative to the
# including file ("../folder/File.h", "File.h"), which is resolved the way the compiler looks
# a quoted include up (beside the including file first, then from the source folder).
# Takes the source folder to check (default: src).
set -euo pipefail
cd "$(dirname "$0")/.."
source_folder="${1:-src}"
source_folder="${source_folder%/}"
readme="$source_folder/README.md"

{ grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
       '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$source_folder" || true; } |
  awk -v root="$source_folder/" -v readme="$readme" '
    function backticked(text, names,    count) {
      count = 0
      while (match(text, /`[^`]+`/)) {
        names[++count] = substr(text, RSTART + 1, RLENGTH - 2)
        text = substr(text, RSTART + RLENGTH)
      }
      return count
    }
    function folder(path) { return substr(path, 1, index(path, "/") - 1) }
    # The path with its "." and ".." steps walked; "" when it leaves the source folder.
    function normalised(path,    parts, count, i, kept, out) {
      count = split(path, parts, "/")
      kept = 0
      for (i = 1; i <= count; ++i) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (kept == 0) return ""; --kept; continue }
        stack[++kept] = parts[i]
      }
      out = ""
      for (i = 1; i <= kept; ++i) out = out (i > 1 ? "/" : "") stack[i]
      return out
    }
    function exists(path,    probe, found) {
      found = (getline probe < path) >= 0
      close(path)
      return found
    }

    BEGIN {
      while ((getline line < readme) > 0) {
        ++number
        if (line ~ /^#/) section = line
        if (section ~ /^# Engine floors/ && line ~ /^[0-9]+\. /) {
          count = backticked(line, names)
          for (i = 1; i <= count; ++i) floor[names[i]] = line + 0
        }
        if (section ~ /^## Calls upward/ && line ~ /^- `[^`]+` → `[^`]+`:/) {
          backticked(line, names)
          allowed[names[1] SUBSEP names[2]] = number
        }
      }
      if (number == 0) { print readme ": cannot be read" > "/dev/stderr"; failed = 1; exit }
    }

    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      from = substr(file, length(root) + 1)
      if (match(rest, /include[[:space:]]*"[^"]+"/)) {
        written = substr(rest, RSTART, RLENGTH); sub(/^include[[:space:]]*"/, "", written); sub(/"$/, "", written)
        directory = from; sub(/[^\/]*$/, "", directory)
        beside = normalised(directory written)
        included = (beside != "" && exists(root beside)) ? beside : normalised(written)
      } else if (match(rest, /include[[:space:]]*<[^>]+>/)) {
        written = substr(rest, RSTART, RLENGTH); sub(/^include[[:space:]]*</, "", written); sub(/>$/, "", written)
        included = normalised(written)
      } else next
      if (included == "" || index(included, "/") == 0) next
      if (index(from, "/") == 0) next
      if (!(folder(from) in floor)) {
        if (!(folder(from) in reported)) print root folder(from) "/ is on no floor of " readme
        reported[folder(from)] = failed = 1
        next
      }
      to = folder(included)
      if (!(to in floor) || floor[to] <= floor[folder(from)]) next
      if ((from SUBSEP included) in allowed) { used[from SUBSEP included] = 1; next }
      print file ":" line ": includes " included " (floor " floor[to] ") from floor " floor[folder(from)] \
            ", not listed under \"Calls upward\" in " readme
      failed = 1
    }

    END {
      for (pair in allowed) {
        if (pair in used) continue
        split(pair, parts, SUBSEP)
        print readme ":" allowed[pair] ": lists " parts[1] " → " parts[2] ", which is no longer an upward include"
        failed = 1
      }
      exit failed
    }' >&2 || { echo "The floors of $readme do not hold (see above)." >&2; exit 1; }
