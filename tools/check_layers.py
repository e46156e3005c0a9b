#!/usr/bin/env python3
"""Refuses includes that break the tree's layering.

Layers: engine -> framework -> game -> app. A module is a folder with include/ (its public
headers, as include/<layer>/<module>/*.h) and src/ (its sources and internal headers). The rules:
  up:        a file includes only headers of its own layer or the layers below it
  internals: a file includes another module's internal headers only when it is a test of
             that module's layer or a benchmark (both link <target>_internals for it)
  public:    a public header includes only public headers

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this script)
Prints one line per offending include and exits 1 when there is any, 0 otherwise.
"""

import os
import re
import sys

LAYERS = ["engine", "framework", "game", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


class Place:
    """Where a file sits: its layer, its module (if any) and whether it is public."""

    def __init__(self, layer, module=None, public=False, kind="source"):
        self.layer, self.module, self.public, self.kind = layer, module, public, kind


def find_modules(root):
    modules = []
    for layer in LAYERS:
        base = os.path.join(root, layer)
        candidates = [base] + [os.path.join(base, d) for d in sorted(os.listdir(base))
                               if os.path.isdir(os.path.join(base, d))] if os.path.isdir(base) else []
        for folder in candidates:
            if os.path.isdir(os.path.join(folder, "include")) and os.path.isdir(os.path.join(folder, "src")):
                modules.append((layer, os.path.relpath(folder, root)))
    return modules


def place_of(path, modules):
    """The place of a repository-relative path, or None for files outside the layers."""
    for layer, module in modules:
        if path.startswith(module + "/"):
            public = path.startswith(module + "/include/")
            return Place(layer, module, public, "public" if public else "internal")
    parts = path.split("/")
    if parts[0] == "tests":
        if len(parts) > 2 and parts[1] in LAYERS:
            return Place(parts[1], kind="test")
        return Place("engine", kind="test")  # tests/support: the engine-level fixtures
    if parts[0] == "bench":
        return Place("app", kind="bench")
    return None


def resolve(root, including, name, modules):
    """The repository-relative path an include names, or None when it is not ours."""
    here = os.path.dirname(including)
    candidate = os.path.normpath(os.path.join(here, name))
    if os.path.isfile(os.path.join(root, candidate)):
        return candidate
    for _, module in modules:
        public = os.path.join(module, "include", name)
        if os.path.isfile(os.path.join(root, public)):
            return public
    if including.startswith("tests/") and os.path.isfile(os.path.join(root, "tests", name)):
        return os.path.join("tests", name)
    for _, module in modules:
        internal = os.path.join(module, "src", name)
        if os.path.isfile(os.path.join(root, internal)):
            return internal
    return None


def problem(path, place, target, target_place):
    if LAYERS.index(target_place.layer) > LAYERS.index(place.layer):
        return (f"{target_place.layer} header from {place.layer} code: includes run "
                "engine -> framework -> game -> app, never up")
    if target_place.kind == "internal" and target_place.module != place.module:
        if place.kind == "bench" or (place.kind == "test" and place.layer == target_place.layer):
            return None
        return (f"internal header of {target_place.module}: other modules use only its "
                f"public headers in {target_place.module}/include/")
    if place.kind == "public" and target_place.kind == "internal":
        return "internal header from a public one: a public header includes only public headers"
    return None


def check(root):
    modules = find_modules(root)
    lines = []
    for top in LAYERS + ["tests", "bench"]:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                place = place_of(path, modules)
                if place is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(root, path, m.group(1), modules)
                        target_place = place_of(target, modules) if target else None
                        if target_place is None:
                            continue
                        why = problem(path, place, target, target_place)
                        if why:
                            lines.append(f"{path}:{number}: includes \"{m.group(1)}\": {why}")
    return lines


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    lines = check(os.path.abspath(root))
    for line in lines:
        print(line)
    if lines:
        print(f"check_layers: {len(lines)} include(s) break the layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
