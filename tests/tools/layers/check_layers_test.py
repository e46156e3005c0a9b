#!/usr/bin/env python3
"""The layering check on a small tree: each broken rule is named with its file, and what the
rules allow passes. Usage: check_layers_test.py PATH_TO_check_layers.py"""

import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

# A tree with one module per layer and the files every case shares.
BASE = {
    "engine/core/include/engine/core/object.h": "",
    "engine/core/src/object.cpp": '#include "engine/core/object.h"\n#include "object_table.h"\n',
    "engine/core/src/object_table.h": "",
    "framework/ui/include/framework/ui/panel.h": '#include "engine/core/object.h"\n',
    "framework/ui/src/panel.cpp": '#include "framework/ui/panel.h"\n',
    "game/shell/include/game/shell/menu.h": '#include "framework/ui/panel.h"\n',
    "game/shell/src/menu.cpp": '#include "game/shell/menu.h"\n',
    "app/include/app/scenes.h": '#include "game/shell/menu.h"\n',
    "app/src/scenes.cpp": '#include "app/scenes.h"\n',
    "tests/support/fixture.h": '#include "engine/core/object.h"\n',
    "tests/engine/core/object_test.cpp": '#include "object_table.h"\n#include "support/fixture.h"\n',
    "tests/app/scenes/scenes_test.cpp": '#include "app/scenes.h"\n#include "engine/core/object.h"\n',
    "bench/object_bench.cpp": '#include "object_table.h"\n#include "app/scenes.h"\n',
}

# (name, file added or replaced, its text, expected words in the one line, or None for a pass)
CASES = [
    ("clean tree", None, None, None),
    ("engine includes game", "engine/core/src/object.cpp", '#include "game/shell/menu.h"\n',
     ["engine/core/src/object.cpp:1", "game header from engine code", "never up"]),
    ("framework includes app", "framework/ui/src/panel.cpp", '\n#include "app/scenes.h"\n',
     ["framework/ui/src/panel.cpp:2", "app header from framework code"]),
    ("engine test includes framework", "tests/engine/core/object_test.cpp",
     '#include "framework/ui/panel.h"\n', ["tests/engine/core/object_test.cpp:1", "never up"]),
    ("fixture includes game", "tests/support/fixture.h", '#include "game/shell/menu.h"\n',
     ["tests/support/fixture.h:1", "never up"]),
    ("other module's internals", "framework/ui/src/panel.cpp", '#include "object_table.h"\n',
     ["framework/ui/src/panel.cpp:1", "internal header of engine/core"]),
    ("internals by a relative path", "game/shell/src/menu.cpp",
     '#include "../../../engine/core/src/object_table.h"\n', ["internal header of engine/core"]),
    ("test of another layer reaches internals", "tests/app/scenes/scenes_test.cpp",
     '#include "object_table.h"\n', ["tests/app/scenes/scenes_test.cpp:1", "internal header"]),
    ("public header includes internal", "engine/core/include/engine/core/object.h",
     '#include "../../../src/object_table.h"\n',
     ["engine/core/include/engine/core/object.h:1", "a public header includes only public headers"]),
]


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def main():
    failures = 0
    for name, path, text, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            files = dict(BASE)
            if path:
                files[path] = text
            write(root, files)
            run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            problems = [l for l in run.stdout.splitlines() if not l.startswith("check_layers:")]
            if expected is None:
                ok = run.returncode == 0 and not problems
            else:
                ok = run.returncode == 1 and len(problems) == 1 and all(w in problems[0] for w in expected)
            print(("ok    " if ok else "FAIL  ") + name + ("" if ok else "\n" + run.stdout))
            failures += not ok
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
