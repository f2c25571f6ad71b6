#!/usr/bin/env python3
"""Checks that every header under src/ compiles on its own (and twice in a row, so it is guarded).

Each header is compiled alone with -fsyntax-only, with the include paths and definitions its folder's
library is built with (read from compile_commands.json of a configured build), several at a time.
A header that needs something it does not include fails here with the compiler's first lines.

Usage: check_headers.py BUILD_DIR [-j N] [--src DIR]   (DIR: the sources, by default the src/ next to scripts/)
"""
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys

SRC = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
HEADER_SUFFIXES = (".hpp", ".h")


def target_of(entry):
    """The CMake target of a compile command ("rf_platform" of ".../CMakeFiles/rf_platform.dir/...")."""
    out = entry.get("output") or ""
    if not out:
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        out = args[args.index("-o") + 1] if "-o" in args else ""
    marker = "CMakeFiles/"
    at = out.find(marker)
    if at < 0:
        return None
    return out[at + len(marker):].split("/", 1)[0].removesuffix(".dir")


def flags_of(entry):
    """The options of a compile command that decide what a header sees: -D, -U, -I, -isystem, -std. Not
    -include: a precompiled header forced into every source would give each header what it forgot."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    keep, i = [], 1
    while i < len(args):
        a = args[i]
        if a in ("-D", "-U", "-I", "-isystem", "-iquote"):
            keep += [a, args[i + 1]]
            i += 2
            continue
        if a.startswith(("-D", "-U", "-I", "-isystem", "-iquote", "-std=")):
            keep.append(a)
        i += 1
    return keep


def target_for(rel):
    """The library a header of src/ belongs to ("platform/sdl/x.hpp" -> rf_sdl)."""
    if rel.startswith("platform/sdl/"):
        return "rf_sdl"
    if rel.startswith("platform/web/"):
        return "rf_web"  # the browser build's own (cmake/web.cmake); not in a desktop build
    return "rf_" + rel.split("/", 1)[0]


def compiler_of(entries):
    for name in ("clang++", "clang++-14"):
        found = shutil.which(name)
        if found:
            return found  # clang's front end is the quicker one for a syntax check
    args = shlex.split(entries[0]["command"]) if "command" in entries[0] else entries[0]["arguments"]
    return args[0]


def check_one(compiler, flags, src, rel):
    unit = f'#include "{rel}"\n#include "{rel}"\n'
    args = [compiler, *flags, "-w", "-fsyntax-only", "-x", "c++", "-"]
    r = subprocess.run(args, input=unit, text=True, capture_output=True, cwd=src)
    return rel, r.returncode, r.stderr


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = argv[1]
    jobs = int(argv[argv.index("-j") + 1]) if "-j" in argv else len(os.sched_getaffinity(0))
    src = os.path.abspath(argv[argv.index("--src") + 1]) if "--src" in argv else SRC
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    flags = {}
    for e in entries:
        t = target_of(e)
        if t and t not in flags:
            flags[t] = flags_of(e)
    compiler = compiler_of(entries)
    headers, skipped = [], []
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(HEADER_SUFFIXES):
                rel = os.path.relpath(os.path.join(dirpath, name), src).replace(os.sep, "/")
                (headers if target_for(rel) in flags else skipped).append(rel)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
        for rel, code, err in pool.map(lambda r: check_one(compiler, flags[target_for(r)], src, r), headers):
            if code != 0:
                failed.append(rel)
                lines = err.strip().splitlines()
                print(f"src/{rel} does not compile on its own:", file=sys.stderr)
                print("\n".join("  " + l for l in lines[:12]), file=sys.stderr)
    if skipped:
        print(f"headers: {len(skipped)} not checked, their library is not in this build: "
              + ", ".join(sorted({os.path.dirname(s) for s in skipped})), file=sys.stderr)
    if failed:
        print(f"headers: {len(failed)} of {len(headers)} do not compile on their own", file=sys.stderr)
        return 1
    print(f"headers: all {len(headers)} compile on their own", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
