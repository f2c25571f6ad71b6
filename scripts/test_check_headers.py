#!/usr/bin/env python3
"""Tests of check_headers.py on a small source tree and a compile_commands.json made for it."""
import io
import json
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_headers  # noqa: E402

GOOD = {
    "platform/game_object.hpp": "#pragma once\n#include <string>\nnamespace platform {\nstruct game_object {\n"
                                "  std::string name;\n};\n}  // namespace platform\n",
    "platform/ui_system.hpp": '#pragma once\n#include "platform/game_object.hpp"\n'
                              "inline bool named(const platform::game_object& o) { return !o.name.empty(); }\n",
    "combat/creature.hpp": '#pragma once\n#include "platform/ui_system.hpp"\n#ifndef RINGFALL_KEY\n'
                           '#error "built without its library\'s definitions"\n#endif\n',
}


def run(files, combat_flags="-DRINGFALL_KEY=1"):
    """The exit code and the messages of a check of a tree holding `files`; the combat library is built
    with `combat_flags` as well, the platform library without."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                f.write(text)
        flags = {"platform": f"-std=gnu++20 -I{src}", "combat": f"-std=gnu++20 -I{src} {combat_flags}"}
        entries = [{"directory": root, "file": f"{src}/{lib}/x.cpp",
                    "command": f"c++ {flags[lib]} -O3 -o CMakeFiles/rf_{lib}.dir/{lib}/x.cpp.o -c {src}/{lib}/x.cpp"}
                   for lib in ("platform", "combat")]
        with open(os.path.join(root, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(entries, f)
        err = io.StringIO()
        with redirect_stderr(err):
            code = check_headers.main(["check_headers.py", root, "-j", "2", "--src", src])
        return code, err.getvalue()


class check_headers_test(unittest.TestCase):
    def test_headers_that_include_what_they_use_pass(self):
        code, err = run(GOOD)
        self.assertEqual(code, 0, err)
        self.assertIn("all 3 compile on their own", err)

    def test_a_header_that_needs_more_than_it_includes_fails_by_name(self):
        cases = {
            "platform/ui_system.hpp": "#pragma once\nnamespace platform {\nclass game_object;\n}\n"
                                      "inline bool named(const platform::game_object* o) { return o->name.empty(); }\n",
            "platform/list.hpp": "#pragma once\nstruct list {\n  std::vector<int> items;\n};\n",
            "platform/twice.hpp": "struct twice {};\n",  # no guard: the second include redefines it
        }
        for rel, text in cases.items():
            with self.subTest(rel=rel):
                code, err = run({**GOOD, rel: text})
                self.assertEqual(code, 1, err)
                self.assertIn(f"src/{rel} does not compile on its own", err)
                self.assertIn("error", err)

    def test_each_header_gets_its_own_librarys_definitions(self):
        # A platform header that the combat library's definition would break passes with platform's.
        own = {**GOOD, "platform/key.hpp": "#pragma once\n#ifdef RINGFALL_KEY\n#error combat's definitions\n#endif\n"}
        self.assertEqual(run(own)[0], 0)
        code, err = run(GOOD, combat_flags="")
        self.assertEqual(code, 1, err)
        self.assertIn("src/combat/creature.hpp does not compile on its own", err)
        self.assertNotIn("src/platform/ui_system.hpp does not", err)


if __name__ == "__main__":
    unittest.main()
