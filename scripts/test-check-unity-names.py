#!/usr/bin/env python3
"""check-unity-names.py catches each kind of file-local name declared in two files of a unity
folder, naming both files, and passes what may be declared in both."""
import contextlib
import io
import pathlib
import runpy
import sys
import tempfile
import types

HERE = pathlib.Path(__file__).resolve().parent
# The checker's file name has dashes, so it is loaded by path rather than imported.
check = types.SimpleNamespace(**runpy.run_path(str(HERE / "check-unity-names.py"), run_name="check_unity_names"))

COLLIDING = [
    ("unnamed constant", 'namespace { constexpr const char* kScript = "a"; }',
     'namespace {\nconst std::string kScript = "b";\n}'),
    ("unnamed struct", "namespace { struct Rgb { int r; }; }", "namespace { struct Rgb final : Base {}; }"),
    ("unnamed function", "namespace { int Twice(int x) { return 2 * x; } }",
     "namespace { int Twice(int x) { return x + x; } }"),
    ("unnamed registrar", 'namespace { const Registrar registrar("a", &A); }',
     'namespace { const Registrar registrar("b", []() { return 1; }); }'),
    ("unnamed alias", "namespace { using Row = int; }", "namespace { using Row = long; }"),
    ("unnamed table", "namespace { const int kRows[] = {1, 2}; }", "namespace { const Table kRows{{1, 2}}; }"),
    ("static function", "static void Draw() {}", "static void Draw() {}"),
    ("const at namespace scope", "const int kLimit = 3;", "constexpr int kLimit{4};"),
    ("macro", "#define CELL 4", "#define CELL 5"),
    ("using-declaration and a struct", "namespace { using Support::Rgb; }", "namespace { struct Rgb {}; }"),
    ("using-declarations of two names", "using Support::Rgb;", "using Other::Rgb;"),
    ("a later declarator", "namespace { constexpr Point kPlay{1, 2}, kBack{3, 4}; }",
     "namespace { constexpr Point kStop{5, 6}, *kBack = nullptr; }"),
    ("a later declarator after an initialiser", "const int kA = f(1, 2), kB = 2;", "namespace { int kB; }"),
]
APART = [
    ("registration macro", 'namespace { ORVANE_REGISTER(Registrar, "a", &A); }',
     'namespace { ORVANE_REGISTER(Registrar, "b", []() { return 1; }); }'),
    ("names of their own", "namespace { const int kA = 1; }", "namespace { const int kB = 2; }"),
    ("external functions and members", "void Thing::Draw() {}\nint Count();",
     "void Thing::Draw(int) {}\nint Count() { return 1; }"),
    ("names in functions and classes", "void A() { int k = 1; }\nstruct S { int k; };",
     "void B() { int k = 2; }\nstruct T { static const int k = 1; };"),
    ("names in comments and strings", '// const int kX = 1;\nconst char* Name() { return "static int kX;"; }',
     "/* static int kX; */"),
    ("macros undefined after use", "#define CELL 4\n#undef CELL", "#define CELL 5\n#undef CELL"),
    ("tests", "TEST(Things, Draw) { const int k = 1; }", "TEST_F(Things, Draw) { const int k = 1; }"),
    ("one name brought in twice", "namespace { using Support::Rgb; }", "using Support :: Rgb;"),
    ("using-directives", "using namespace Support;", "using namespace Support;"),
    ("commas inside a declaration", "namespace { const std::map<int, int> kA{{1, 2}, {3, 4}}; }",
     "namespace { int Add(int a, int b) { return a + b; }\nconst auto kSum = [](int a, int b) { return a; }; }"),
]


def run(folder, a, b):
    (folder / "things/A.cpp").write_text(f"namespace Things {{\n{a}\n}}  // namespace Things\n")
    (folder / "things/B.cpp").write_text(f"namespace Things {{\n{b}\n}}  // namespace Things\n")
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        status = check.main([str(folder / "CMakeLists.txt")])
    return status, errors.getvalue()


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        (folder / "things").mkdir()
        (folder / "CMakeLists.txt").write_text("orvane_unity_folders(target ${CMAKE_CURRENT_SOURCE_DIR} things)\n")
        for what, a, b in COLLIDING:
            status, errors = run(folder, a, b)
            if status == 0 or "things/A.cpp" not in errors or "things/B.cpp" not in errors:
                print(f"names check test: {what}: not reported with both files:\n{errors}", file=sys.stderr)
                failures += 1
        for what, a, b in APART:
            status, errors = run(folder, a, b)
            if status != 0:
                print(f"names check test: {what}: reported, though the names cannot meet:\n{errors}", file=sys.stderr)
                failures += 1
        status, errors = run(folder, "}\nnamespace A { namespace { int k = 1; } }\nnamespace Things {",
                             "}\nnamespace B { namespace { int k = 1; } }\nnamespace Things {")
        if status != 0:
            print(f"names check test: other namespaces: reported:\n{errors}", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
