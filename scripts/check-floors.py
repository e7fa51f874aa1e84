#!/usr/bin/env python3
"""The floors of src/README.md hold: fails, naming file and line, on an include from a lower
floor to a higher one that the README's "Calls upward" does not list, and on a listed include
that is no longer there, so that the list stays exactly what the sources do. Reads the floors
(the numbered list under "# Engine floors") and the allowed includes (the lines
"- `from/File.cpp` → `to/Header.h`: why" under "## Calls upward") from the README itself.

The includes are the ones the compiler resolves: every file of the source folder that has an
include directive, whatever its ending, is preprocessed on its own, and the files the
preprocessor opens for it are its includes, however they are written (beside the file, from
an include folder, out of the source folder and back in, absolute). The include folders and
definitions are those of the build's compile commands for the source folder's own targets
(--build), else the source folder alone; headers outside the project stand on no floor and are
not read.

  check-floors.py [SOURCE_FOLDER] [--build BUILD_FOLDER]   (default: src)
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r"^\s*#\s*include\b(.*)$", re.MULTILINE)
BACKTICKED = re.compile(r"`([^`]+)`")
OPENED = re.compile(r"^(\.+) (.+)$")


def read_readme(readme):
    """The floor of each folder, and the allowed upward includes with their README line."""
    floors, allowed, section = {}, {}, ""
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#"):
                section = line
            if section.startswith("# Engine floors") and re.match(r"^\d+\. ", line):
                for name in BACKTICKED.findall(line):
                    floors[name] = int(line.split(".")[0])
            if section.startswith("## Calls upward") and re.match(r"^- `[^`]+` → `[^`]+`:", line):
                names = BACKTICKED.findall(line)
                allowed[(names[0], names[1])] = number
    return floors, allowed


def build_flags(build, root):
    """Include folders inside the project and definitions of the build's commands for the
    targets of the source folder's own CMakeLists (their commands run in its binary folder)."""
    project = os.path.dirname(root)
    binary = os.path.realpath(os.path.join(build, os.path.relpath(root, project)))
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = [c for c in json.load(f) if os.path.realpath(c["directory"]) == binary]
    flags = []
    for command in commands:
        words = command.get("arguments") or shlex.split(command["command"])
        for i, word in enumerate(words):
            folder = re.match(r"^(-I|-iquote|-isystem)(.*)$", word)
            if folder:
                option, name = folder.groups()
                name = name or (words[i + 1] if i + 1 < len(words) else "")
                name = os.path.realpath(os.path.join(command["directory"], name))
                # Folders outside the project hold no floor's headers.
                if name.startswith(project + os.sep):
                    flags.append(("-iquote" if option == "-iquote" else "-I", name))
            elif re.match(r"^-[DU]\S", word):
                flags.append((word,))
    if not commands:
        sys.exit("%s: no compile commands run in %s" % (build, binary))
    return [word for flag in dict.fromkeys(flags) for word in flag]


def opened_tree(paths, flags, scratch):
    """The files the preprocessor opens directly for each of `paths`, preprocessed together in
    one run (one that includes each by its real path), as {real path: set of real paths}.
    A file opened earlier in the run is not opened again, so an include of it is missing from
    the tree. Headers it cannot find are outside the project: it goes on without them."""
    if len(paths) == 1:
        main = paths[0]
    else:
        main = os.path.join(scratch, "batch-%d.cpp" % id(paths))
        with open(main, "w") as f:
            f.writelines('#include "%s"\n' % os.path.realpath(path) for path in paths)
    run = subprocess.run(["g++", "-x", "c++", "-std=c++20", "-nostdinc", "-nostdinc++", "-w", "-M", "-MG", "-H"] +
                         flags + [main, "-o", os.devnull], capture_output=True, text=True)
    tree, stack = {}, [os.path.realpath(main)]
    for line in run.stderr.splitlines():
        found = OPENED.match(line)
        if not found:
            continue
        depth, included = len(found.group(1)), os.path.realpath(found.group(2))
        del stack[depth:]
        tree.setdefault(stack[depth - 1], set()).add(included)
        stack.append(included)
    return tree


def written_includes(path):
    """The file names (last path step) of the includes written in the file, and whether one of
    them is a macro rather than a written name."""
    with open(path, encoding="utf-8", errors="replace") as f:
        written = [m.group(1).strip() for m in INCLUDE.finditer(f.read())]
    names, by_macro = set(), False
    for include in written:
        if include[:1] in ("<", '"'):
            name = include[1:].split(">" if include[0] == "<" else '"')[0]
            names.add(re.split(r"[/\\]", name)[-1])
        else:
            by_macro = True
    return names, by_macro


def resolved_includes(sources, flags, may_climb):
    """The files each source opens directly, as the preprocessor resolves its includes: the
    sources preprocessed together in a few runs, then each alone that includes by macro or
    whose include of a file named as one of `may_climb(source)` is missing from that tree
    (opened before); an include missing from it of any other name cannot climb a floor."""
    workers = os.cpu_count() or 2
    batches = [sources[i::workers] for i in range(min(workers, len(sources)))]
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(workers) as pool:
        tree = {}
        for found in pool.map(lambda batch: opened_tree(batch, flags, scratch), batches):
            for includer, included in found.items():
                tree.setdefault(includer, set()).update(included)

        def hidden(path):
            names, by_macro = written_includes(path)
            opened = {os.path.basename(p) for p in tree.get(os.path.realpath(path), ())}
            return by_macro or bool((names - opened) & may_climb(path))

        again = [path for path in sources if hidden(path)]
        for path, found in zip(again, pool.map(lambda path: opened_tree([path], flags, scratch), again)):
            tree[os.path.realpath(path)] = found.get(os.path.realpath(path), set())
    return {(includer, included) for includer, opened in tree.items() for included in opened}


def include_line(path, included):
    """The line of `path` whose include names the file `included`, as near as the text tells."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return 0
    lines = [text.count("\n", 0, m.start()) + 1 for m in INCLUDE.finditer(text)
             if os.path.basename(included) in m.group(1)]
    return lines[0] if lines else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", nargs="?", default="src")
    parser.add_argument("--build", help="a configured build folder, whose include folders and definitions are used")
    args = parser.parse_args()
    root = os.path.realpath(args.source)
    shown = args.source.rstrip("/")
    readme = os.path.join(shown, "README.md")
    try:
        floors, allowed = read_readme(readme)
    except OSError:
        sys.exit(readme + ": cannot be read")
    flags = build_flags(args.build, root) if args.build else ["-I", root]

    sources = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                if INCLUDE.search(f.read().decode("utf-8", "replace")):
                    sources.append(path)
    def floor_of(path):
        """The file's floor; 0 for a folder on none, None for a file beside the folders."""
        relative = os.path.relpath(path, root)
        return floors.get(relative.split("/")[0], 0) if "/" in relative else None

    on_floor = {path: floor_of(path) for path in sources}
    climbing = {own: {os.path.basename(path) for path, floor in on_floor.items()
                      if floor is not None and (floor > own or floor == 0)}
                for own in set(on_floor.values()) if own is not None}

    def may_climb(path):
        """Names of the source folder's files on a floor above the file's, or on none."""
        return climbing.get(on_floor[path], set())

    pairs = resolved_includes(sources, flags, may_climb)
    failed = False

    def inside(path):
        return os.path.relpath(path, root) if path.startswith(root + os.sep) else None

    used, reported = set(), set()
    for includer, included in sorted(pairs):
        source, target = inside(includer), inside(included)
        if not source or not target or "/" not in source or "/" not in target:
            continue
        lower, upper = source.split("/")[0], target.split("/")[0]
        if lower not in floors:
            if lower not in reported:
                print("%s/%s/ is on no floor of %s" % (shown, lower, readme), file=sys.stderr)
            reported.add(lower)
            failed = True
            continue
        if upper not in floors or floors[upper] <= floors[lower]:
            continue
        if (source, target) in allowed:
            used.add((source, target))
            continue
        print("%s/%s:%d: includes %s (floor %d) from floor %d, not listed under \"Calls upward\" in %s"
              % (shown, source, include_line(includer, included), target, floors[upper], floors[lower], readme),
              file=sys.stderr)
        failed = True
    for pair, number in sorted(allowed.items()):
        if pair not in used:
            print("%s:%d: lists %s → %s, which is no longer an upward include" % (readme, number, *pair),
                  file=sys.stderr)
            failed = True
    if failed:
        sys.exit("The floors of %s do not hold (see above)." % readme)


if __name__ == "__main__":
    main()
