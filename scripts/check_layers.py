#!/usr/bin/env python3
"""Checks which way the includes of src/ go.

Each folder of src/ has a level; a file may include its own folder and folders of lower levels only.
Folders on one level are siblings and stay out of each other (survival and combat know nothing of each
other; the adapter between them sits a level higher). An include that points sideways or upward is
reported with its file and line, and the script exits 1.

Usage: check_layers.py [SRC_DIR]   (default: the src/ folder next to this script's folder)
"""
import os
import re
import sys

# Lowest first. A folder below src/ that is missing here is an error: give it a level.
LEVELS = [
    ["platform"],  # platform/sdl and platform/headless belong to platform
    ["data"],
    ["save"],
    ["session"],
    ["survivor", "combat"],
    ["survivor_combat", "defense", "shell"],
    ["survivor_ui", "defense_ui"],
    ["scenes"],
    ["app"],
]
LEVEL = {folder: i for i, group in enumerate(LEVELS) for folder in group}
SOURCE_SUFFIXES = (".hpp", ".h", ".cpp", ".cc", ".inl", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def folder_of(path):
    """The top folder of a path relative to src/ ("combat/creature.hpp" -> "combat")."""
    return path.replace("\\", "/").split("/", 1)[0]


def check_file(src_dir, rel, problems):
    own = folder_of(rel)
    with open(os.path.join(src_dir, rel), encoding="utf-8", errors="replace") as f:
        in_comment = False
        for number, line in enumerate(f, 1):
            if in_comment:
                if "*/" not in line:
                    continue
                line = line.split("*/", 1)[1]
                in_comment = False
            if line.lstrip().startswith("/*") and "*/" not in line:
                in_comment = True
                continue
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(2)
            if "/" not in target:
                continue  # a system header, or a file next to this one
            other = folder_of(target)
            if other not in LEVEL or other == own:
                continue  # <nlohmann/json.hpp>, <box2d/b2_body.h>, or the folder's own files
            if LEVEL[other] > LEVEL[own]:
                why = "a higher level"
            elif LEVEL[other] == LEVEL[own]:
                why = "a sibling on the same level"
            else:
                continue
            problems.append(f"src/{rel}:{number}: {own} (level {LEVEL[own]}) includes {target}, "
                            f"which is in {other} ({why}, level {LEVEL[other]})")


def check(src_dir):
    """Returns the list of problems, one line each."""
    problems = []
    for entry in sorted(os.listdir(src_dir)):
        if os.path.isdir(os.path.join(src_dir, entry)) and entry not in LEVEL:
            problems.append(f"src/{entry}: folder has no level; add it to LEVELS in scripts/check_layers.py")
    for dirpath, dirnames, filenames in os.walk(src_dir):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            rel = os.path.relpath(os.path.join(dirpath, name), src_dir).replace(os.sep, "/")
            if "/" not in rel or folder_of(rel) not in LEVEL:
                continue  # a loose file in src/, or a folder reported above
            check_file(src_dir, rel, problems)
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    src_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "src")
    problems = check(src_dir)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"layers: {len(problems)} include(s) point sideways or upward "
              "(lowest first: " + " < ".join("{" + ", ".join(g) + "}" if len(g) > 1 else g[0] for g in LEVELS) + ")",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
