#!/usr/bin/env python3
"""The grouping of sources into units: files that would clash in one unit are kept apart, files
that leak into the next compile alone, and the rest share units of the size asked for.
Usage: unity_groups_test.py PATH_TO_unity_groups.py"""

import os
import subprocess
import sys
import tempfile

GROUPS = sys.argv[1]

CLEAN = "namespace eng {\nint Width() { int state = 2; return state; }\n}\n"

# (name, first file, second file, whether they share a unit)
CASES = [
    ("nothing of their own", CLEAN, "namespace eng {\nint Height() { return Width(); }\n}\n",
     True),
    ("each its own State", "namespace {\nstruct State { int n; };\n}\n",
     "namespace eng {\nnamespace {\nstruct State {\n  float x;\n};\n}  // namespace\n}\n", False),
    ("a helper the other calls", "namespace {\nfloat Mix(float a, float b) { return a + b; }\n}\n",
     "void Blend() { Mix(1, 2); }\n", False),
    ("static functions", "static int Count() { return 1; }\n",
     "static int Count() { return 2; }\n", False),
    ("namespace-scope constants", "namespace eng {\nconstexpr float kSlack = 0.5f;\n}\n",
     "namespace eng {\nfloat Slack() { return kSlack; }\n}\n", False),
    ("a constant from a call", 'namespace {\nconst std::regex kUrl(R"(^https?://)");\n}\n',
     "bool Ok() { return kUrl.mark_count(); }\n", False),
    ("unscoped enumerators", "namespace {\nenum Kind { kSmall, kLarge };\n}\n",
     "int Pick() { return kLarge; }\n", False),
    ("a type defined in a named namespace", "namespace eng {\nstruct Cache { int n; };\n}\n",
     "namespace eng {\nint Use(Cache* c);\n}\n", False),
    ("an alias", "namespace {\nusing Table = std::vector<int>;\n}\n", "Table t;\n", False),
    ("a namespace alias", "namespace fs = std::filesystem;\n", "int fs = 1;\n", False),
    ("named only in comments and texts", "namespace {\nstruct State {};\n}\n",
     '// State\nconst char* Name() { return "State"; }\n', True),
    ("a nested type of another", "struct Engine::Cache {\n  int n;\n};\n",
     "namespace eng {\nint Use(Cache* c);\n}\n", True),
    ("locals of functions", "void A() { struct Local {}; static int calls = 0; }\n",
     "void B() { struct Local {}; static int calls = 1; }\n", True),
]

# (name, file text): files that change the meaning of the files after them compile alone.
ALONE = [
    ("a using-directive", "using namespace std;\nint A();\n"),
    ("a using-directive in a namespace", "namespace eng {\nusing namespace std;\n}\n"),
    ("a macro", "#define SQUARE(x) ((x) * (x))\nint A();\n"),
    ("a macro over lines", "#define SQUARE(x) \\\n  ((x) * (x))\nint A();\n"),
]


def groups(folder, texts, size=8):
    paths = []
    for i, text in enumerate(texts):
        paths.append(os.path.join(folder, f"f{i}.cpp"))
        with open(paths[-1], "w") as f:
            f.write(text)
    out = subprocess.run([sys.executable, GROUPS, str(size)] + paths, capture_output=True,
                         text=True, check=True).stdout
    found = {}
    for line in out.splitlines():
        group, path = line.split(" ", 1)
        found[os.path.basename(path)] = group
    return found


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, first, second, together in CASES:
            found = groups(folder, [first, second])
            shared = "f0.cpp" in found and found.get("f0.cpp") == found.get("f1.cpp")
            if shared != together:
                failures.append(f"{name}: {'apart' if together else 'together'}, {found}")
        for name, text in ALONE:
            found = groups(folder, [CLEAN, text, CLEAN.replace("Width", "Depth")])
            if "f1.cpp" in found or found.get("f0.cpp") != found.get("f2.cpp"):
                failures.append(f"{name}: {found}")
        # Five files with nothing of their own, in units of at most two.
        found = groups(folder, [CLEAN.replace("Width", f"W{i}") for i in range(5)], size=2)
        sizes = sorted(list(found.values()).count(g) for g in set(found.values()))
        if sizes != [2, 2]:
            failures.append(f"units of two: {found}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
