#!/usr/bin/env python3
"""Fails, naming both files, on two sources of one unity folder that declare the same file-local name.

The folders that CMake compiles a few files to a translation unit (the calls of
orvane_unity_folders in the CMakeLists.txt given, by default src/ and tests/) put files
into groups by the order of their names, so which files share a unit changes whenever a
file is added. Two files of such a folder that each declare the same name with internal
linkage (in an unnamed namespace, `static`, or a `const`/`constexpr` variable at namespace
scope) or `#define` the same macro fail to compile, or quietly change meaning, as soon as
they meet: each such pair is reported here whatever the grouping of today.

Takes the CMakeLists.txt files to read (default: src/CMakeLists.txt tests/CMakeLists.txt).
"""
import os
import pathlib
import re
import sys

UNITY_CALL = re.compile(r"orvane_unity_folders\(\s*(\S+)\s+(\S+)((?:\s+[^\s)]+)*)\s*\)")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {"const", "constexpr", "static", "inline", "extern", "thread_local", "mutable", "volatile",
            "unsigned", "signed", "struct", "class", "enum", "union", "typename", "auto", "operator",
            "noexcept", "override", "final", "constinit", "consteval"}


def unity_folders(cmake_file):
    root = cmake_file.parent
    text = re.sub(r"#[^\n]*", "", cmake_file.read_text())
    for call in UNITY_CALL.finditer(text):
        base = call.group(2).replace("${CMAKE_CURRENT_SOURCE_DIR}", str(root))
        for folder in call.group(3).split():
            yield pathlib.Path(base) / folder


def without_comments_and_literals(text):
    """The source with comments, string and character literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i)
            closing = ")" + text[i + 2:open_paren] + '"'
            end = text.find(closing, open_paren)
            end = n if end < 0 else end + len(closing)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(head):
    """The unqualified name a namespace-scope declaration introduces (or None) and the character after it."""
    head = re.sub(r"^\s*template\s*<.*?>\s*", "", head.strip(), flags=re.S)
    head = re.sub(r"\[\[.*?\]\]", " ", head)
    match = re.match(r"(?:typedef\b.*?)?\b(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\b)?\s*(?::|$)",
                     head, flags=re.S)
    if match and not head.startswith("typedef"):
        return match.group(1), ""
    match = re.match(r"using\s+(\w+)\s*=", head)
    if match:
        return match.group(1), "="
    if head.startswith("using") or head.startswith("namespace") or head.startswith("static_assert"):
        return None, ""
    # The name stands before the first top-level "(", "[", "=" or "{" (or at the end).
    depth = 0
    cut = len(head)
    for index, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0 and c in "([={":
            cut = index
            break
    delimiter = head[cut:cut + 1]
    before = head[:cut].rstrip()
    if before.endswith(")"):
        return None, delimiter
    tokens = re.findall(r"::\s*[A-Za-z_]\w*|[A-Za-z_]\w*|\S", before)
    if not tokens or not IDENTIFIER.fullmatch(tokens[-1]) or tokens[-1] in KEYWORDS:
        return None, delimiter
    words = [token for token in tokens[:-1] if IDENTIFIER.fullmatch(token) or token.startswith("::") or token in "*&>"]
    if not words or (len(tokens) >= 2 and tokens[-2] == "operator"):
        return None, delimiter  # a macro call or an expression, not a declaration
    return tokens[-1], delimiter


def top_level_parts(declaration):
    """The declaration cut at the commas outside brackets: one part for each of its declarators."""
    parts, depth, start = [], 0, 0
    for index, c in enumerate(declaration):
        if c in "([{<":
            depth += 1
        elif c in ")]}>" and depth:
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(declaration[start:index])
            start = index + 1
    parts.append(declaration[start:])
    return parts


def file_local_names(path):
    """(namespace, name, line, target) of each file-local declaration and macro of one source file;
    the target is what a using-declaration names, None for a declaration of its own."""
    raw = path.read_text(encoding="utf-8", errors="replace")
    text = without_comments_and_literals(raw)
    names = []
    undefined = set(re.findall(r"^\s*#\s*undef\s+(\w+)", text, flags=re.M))
    for match in re.finditer(r"^\s*#\s*define\s+(\w+)", text, flags=re.M):
        if match.group(1) not in undefined:
            names.append(("#define", match.group(1), text.count("\n", 0, match.start()) + 1, None))
    text = re.sub(r"^\s*#.*?(?<!\\)$", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.M | re.S)

    scopes = []  # each: (kind, name) with kind "named", "unnamed" or "other"
    statement = []
    statement_line = 1
    line = 1
    parens = 0
    i, n = 0, len(text)

    def namespace_path():
        return "::".join(name for kind, name in scopes if kind == "named")

    def at_namespace_scope():
        return all(kind != "other" for kind, _ in scopes)

    def record(head, line_of_head):
        if not at_namespace_scope():
            return
        local = any(kind == "unnamed" for kind, _ in scopes)
        flat = " ".join(head.split())
        using = re.fullmatch(r"using\s+(?!namespace\b)((?:\w+\s*::\s*)+(\w+))", flat)
        if using:
            # Brings a name into the namespace: it meets whatever else has that name.
            names.append((namespace_path(), using.group(2), line_of_head, "".join(using.group(1).split())))
            return
        name, delimiter = declared_name(flat)
        if not local:
            # At the scope of a named namespace: what is static, and a const variable.
            before = flat.split(name)[0] if name else ""
            local = bool(re.match(r"(?:template\s*<.*?>\s*)?(?:\[\[.*?\]\]\s*)?static\b", flat)) or (
                delimiter != "(" and re.search(r"\b(?:const|constexpr)\b", before) is not None
                and re.search(r"\b(?:extern|inline)\b", before) is None)
        if not local:
            return
        if name:
            names.append((namespace_path(), name, line_of_head, None))

    def record_later_declarators(declaration, line_of_head):
        """`const T a{1}, b = 2;` declares b as it declares a: with the first's specifiers."""
        parts = top_level_parts(declaration)
        name, _ = declared_name(" ".join(parts[0].split()))
        at = re.search(r"\b%s\b(?!.*\b%s\b)" % (name, name), parts[0], flags=re.S) if name else None
        if not at:
            return
        for part in parts[1:]:
            if re.match(r"[\s*&]*[A-Za-z_]\w*", part):
                record(parts[0][:at.start()] + part.strip(), line_of_head)

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
        if not "".join(statement).strip() and not c.isspace():
            statement_line = line
        if parens == 0 and c == "{":
            head = "".join(statement)
            flat = " ".join(head.split())
            named = re.fullmatch(r"(?:inline\s+)?namespace\s+([\w:]+)", flat)
            if re.fullmatch(r"(?:inline\s+)?namespace", flat):
                scopes.append(("unnamed", ""))
                statement = []
            elif named:
                for part in named.group(1).split("::"):
                    scopes.append(("named", part))
                scopes[-1] = ("named", named.group(1))
                statement = []
            elif re.fullmatch(r'extern\s*""', flat):
                scopes.append(("named", ""))  # a linkage block is no scope of names
                statement = []
            else:
                first = not head.startswith("\x00")
                if first:
                    record(head, statement_line)
                # Skip the body; a function's body ends its declaration.
                depth = 0
                while i < n:
                    if text[i] == "{":
                        depth += 1
                    elif text[i] == "}":
                        depth -= 1
                        if depth == 0:
                            break
                    elif text[i] == "\n":
                        line += 1
                    i += 1
                before_paren = flat.split("(")[0]
                is_function = first and "(" in flat and "=" not in before_paren and not re.search(
                    r"\b(?:struct|class|union|enum)\b", before_paren)
                # The first declarator is recorded; later ones come with the ";".
                statement = [] if is_function else (["\x00"] if first else []) + list(head) + ["{}"]
            i += 1
            continue
        if parens == 0 and c == "}":
            if scopes:
                scopes.pop()
            statement = []
            i += 1
            continue
        if c == "(":
            parens += 1
        elif c == ")":
            parens = max(0, parens - 1)
        if parens == 0 and c == ";":
            head = "".join(statement)
            if head.startswith("\x00"):
                record_later_declarators(head[1:], statement_line)
            else:
                flat = " ".join(head.split())
                # A declaration of a class or a function without its body is no definition.
                if not re.fullmatch(r"(?:struct|class|union|enum(?: class)?)\s+\w+", flat):
                    record(head, statement_line)
                    record_later_declarators(head, statement_line)
            statement = []
            i += 1
            continue
        statement.append(c)
        i += 1
    # A named namespace split across "namespace A::B" is recorded under its written path.
    return names


def shown(path):
    return os.path.relpath(path) if path.is_relative_to(pathlib.Path.cwd()) else str(path)


def main(arguments):
    root = pathlib.Path(__file__).resolve().parent.parent
    cmake_files = [pathlib.Path(argument) for argument in arguments] or [root / "src/CMakeLists.txt",
                                                                          root / "tests/CMakeLists.txt"]
    failed = False
    for cmake_file in cmake_files:
        for folder in unity_folders(cmake_file.resolve()):
            seen = {}
            for source in sorted(folder.glob("*.cpp")):
                for namespace, name, line, target in file_local_names(source):
                    key = (namespace, name)
                    first = seen.setdefault(key, (source, line, target))
                    if first[0] != source and (target is None or target != first[2]):
                        where = "macro" if namespace == "#define" else "file-local name"
                        qualified = name if namespace in ("", "#define") else f"{namespace}::{name}"
                        print(f"{shown(source)}:{line}: {where} {qualified} is also declared in "
                              f"{shown(first[0])}:{first[1]}; the folder is compiled a few files to a "
                              f"translation unit, so rename one of them", file=sys.stderr)
                        failed = True
    if failed:
        print("Two files of a unity folder declare the same file-local name (see above).", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
