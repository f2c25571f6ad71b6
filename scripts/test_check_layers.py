#!/usr/bin/env python3
"""Tests of check_layers.py on small trees made for each case, and on a copy of the real src/."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

REAL_SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")

# A tree whose includes all go downward (or stay in their folder).
CLEAN = {
    "platform/engine.hpp": '#pragma once\n#include <vector>\n#include "platform/math.hpp"\n',
    "platform/math.hpp": "#pragma once\n",
    "platform/sdl/sdl_window.cpp": '#include <SDL2/SDL.h>\n#include "platform/engine.hpp"\n',
    "platform/headless/console.cpp": '#include "platform/sdl/sdl_window.hpp"\n#include "platform/engine.hpp"\n',
    "data/table.hpp": '#include <nlohmann/json_fwd.hpp>\n#include "platform/math.hpp"\n',
    "save/record.hpp": '#include "data/table.hpp"\n',
    "session/services.hpp": '#include "save/record.hpp"\n',
    "survivor/survivor_enemy.hpp": '#include "session/services.hpp"\n',
    "combat/creature.hpp": '#include "data/table.hpp"\n#include "combat/arm.hpp"\n',
    "survivor_combat/adapter.cpp": '#include "survivor/survivor_enemy.hpp"\n#include "combat/creature.hpp"\n',
    "defense/game_manager.hpp": '#include "combat/creature.hpp"\n',
    "shell/menu.hpp": '#include "session/services.hpp"\n',
    "survivor_ui/hud.cpp": '#include "survivor/survivor_enemy.hpp"\n#include "shell/menu.hpp"\n',
    "defense_ui/skill_button.cpp": '#include "defense/game_manager.hpp"\n#include "shell/menu.hpp"\n',
    "scenes/battle_scene.cpp": '#include "defense_ui/skill_button.hpp"\n#include "survivor_ui/hud.hpp"\n',
    "app/main.cpp": '#include "scenes/battle_scene.hpp"\n#include "platform/headless/console.hpp"\n',
}


def make_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class check_layers_test(unittest.TestCase):
    def check_with(self, extra):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**CLEAN, **extra})
            return check_layers.check(root)

    def test_a_tree_that_includes_only_downward_passes(self):
        self.assertEqual(self.check_with({}), [])

    def test_upward_and_sideways_includes_fail_with_file_and_line(self):
        cases = [
            ("combat/arm.cpp", '#include "combat/arm.hpp"\n#include "defense/game_manager.hpp"\n', 2, "higher"),
            ("platform/ui_system.hpp", '#pragma once\n\n#include "survivor/survivor_enemy.hpp"\n', 3, "higher"),
            ("platform/sdl/sdl_audio.cpp", '#include "survivor/survivor_enemy.hpp"\n', 1, "higher"),
            ("data/table.cpp", '#include <session/services.hpp>\n', 1, "higher"),
            ("survivor/weapon.cpp", '#include "combat/creature.hpp"\n', 1, "sibling"),
            ("combat/bullet.cpp", '  #  include "survivor/survivor_enemy.hpp"\n', 1, "sibling"),
            ("shell/prep.cpp", '#include "defense/game_manager.hpp"\n', 1, "sibling"),
            ("survivor_ui/hud2.cpp", '#include "defense_ui/skill_button.hpp"\n', 1, "sibling"),
            ("scenes/menu_scene.cpp", '#include "app/command_line.hpp"\n', 1, "higher"),
        ]
        for rel, text, line, why in cases:
            with self.subTest(rel=rel):
                problems = self.check_with({rel: text})
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(f"src/{rel}:{line}: "), problems[0])
                self.assertIn(why, problems[0])

    def test_commented_out_includes_and_library_headers_pass(self):
        text = ('// #include "defense/game_manager.hpp"\n/*\n#include "defense/game_manager.hpp"\n*/\n'
                '#include <box2d/b2_body.h>\n#include <nlohmann/json.hpp>\n#include <vector>\n')
        self.assertEqual(self.check_with({"combat/arm.cpp": text}), [])

    def test_a_folder_without_a_level_fails(self):
        problems = self.check_with({"editor/tool.cpp": '#include "platform/engine.hpp"\n'})
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("src/editor", problems[0])

    def test_the_command_exits_1_on_a_problem_and_0_without(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, CLEAN)
            self.assertEqual(check_layers.main(["check_layers.py", root]), 0)
            make_tree(root, {"combat/arm.cpp": '#include "defense/game_manager.hpp"\n'})
            stderr = sys.stderr
            try:
                sys.stderr = open(os.devnull, "w")
                self.assertEqual(check_layers.main(["check_layers.py", root]), 1)
            finally:
                sys.stderr.close()
                sys.stderr = stderr

    def test_includes_planted_in_the_real_tree_are_caught(self):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            shutil.copytree(REAL_SRC, src)
            before = set(check_layers.check(src))
            plants = [("combat", '#include "defense/game_manager.hpp"\n'),
                      ("platform", '#include "survivor/survivor_enemy.hpp"\n')]
            for folder, line in plants:
                path = os.path.join(src, folder, "planted_include.cpp")
                with open(path, "w", encoding="utf-8") as f:
                    f.write('#include <vector>\n\n' + line)
            new = sorted(set(check_layers.check(src)) - before)
            self.assertEqual(len(new), 2, new)
            self.assertTrue(new[0].startswith("src/combat/planted_include.cpp:3: "), new[0])
            self.assertTrue(new[1].startswith("src/platform/planted_include.cpp:3: "), new[1])


if __name__ == "__main__":
    unittest.main()
