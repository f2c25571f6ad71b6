#!/usr/bin/env python3
"""The attack runs behind bench/attack/*.sh: each starts the built game many times with one damaged
input and sorts the outcomes. A try has survived when the game ended by itself (any exit code below
128) without an abort ("terminate called"), a sanitizer report or a hang; it has crashed on a signal,
an abort or a sanitizer report; it has hung when the time limit stopped it. A try has also lost when
the game broke one of its own rules on the way (saved coins lowered, a free draw at a clock it cannot
count from, a value written that the next start refuses): `lost` counts those.

    attack.py assets  BINARY ASSETS JOBS
    attack.py tables  BINARY ASSETS JOBS ROWS
    attack.py console BINARY ASSETS JOBS
    attack.py files   BINARY ASSETS JOBS
    attack.py battle  BINARY ASSETS JOBS
    attack.py clock   BINARY ASSETS JOBS
    attack.py fuzz    BINARY ASSETS JOBS

Prints one JSON line of figures; the problems go to stderr. Exits 1 when a try crashed or hung."""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SANITIZER = re.compile(rb"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")
HEADLESS_ENV = {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}


def run(binary, args, stdin=b"", env=None, timeout=60, cwd=None):
    full_env = dict(os.environ, **HEADLESS_ENV, **(env or {}))
    full_env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
    full_env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
    try:
        p = subprocess.run([binary] + args, input=stdin, capture_output=True, env=full_env, timeout=timeout, cwd=cwd)
        return {"rc": p.returncode, "out": p.stdout, "err": p.stderr, "hung": False}
    except subprocess.TimeoutExpired as e:
        return {"rc": None, "out": e.stdout or b"", "err": e.stderr or b"", "hung": True}


def verdict(r):
    if r["hung"]:
        return "hung"
    if r["rc"] < 0 or r["rc"] >= 128 or b"terminate called" in r["err"] or SANITIZER.search(r["err"]):
        return "crashed"
    return "survived"


class tally:
    def __init__(self, name):
        self.figures = {"attack": name, "tries": 0, "survived": 0, "crashed": 0, "hung": 0}
        self.problems = []

    def count(self, what, r, extra=None):
        v = verdict(r)
        self.figures["tries"] += 1
        self.figures[v] += 1
        for k in extra or []:
            self.figures[k] = self.figures.get(k, 0) + 1
        if v != "survived":
            first = next((l for l in r["err"].decode("utf-8", "replace").splitlines()
                          if "terminate" in l or "ERROR" in l or "runtime error" in l), "")
            self.problems.append(f"{v}: {what} (exit {r['rc']}) {first.strip()}")

    def lose(self, note):
        """Something the game reported kept is not, or a rule of the game was broken (a try may
        survive and lose at once)."""
        self.figures["lost"] = self.figures.get("lost", 0) + 1
        self.problems.append("lost: " + note)

    def report(self, started):
        self.figures["wall_time_s"] = round(time.time() - started, 1)
        for p in self.problems:
            print("attack: " + p, file=sys.stderr)
        print(json.dumps(self.figures))
        return 1 if self.figures["crashed"] or self.figures["hung"] or self.figures.get("lost") else 0


def copy_assets(assets, into):
    dst = os.path.join(into, "assets")
    shutil.copytree(assets, dst)
    return dst


def parallel(jobs, tasks):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda t: t(), tasks))


# ---------------------------------------------------------------------------- damaged assets

def damage(path, how):
    if how == "removed":
        os.remove(path)
    elif how == "cut in half":
        data = open(path, "rb").read()
        open(path, "wb").write(data[: len(data) // 2])
    elif how == "emptied":
        open(path, "wb").close()
    elif how == "a folder in its place":
        os.remove(path)
        os.mkdir(path)
    elif how == "a bad UTF-8 byte":
        data = open(path, "rb").read()
        open(path, "wb").write(b"\xff" + data)


MODES = {
    "window": ([], 8),
    "autoplay": (["--headless", "--autoplay"], 120),
    "console": (["--headless", "--script", "-"], 60),
    "screenshot": (["--screenshot", "shot.png", "--frames", "3"], 60),
}

ENTER_MENU = b"frames 3\nclick Canvas/main_menu/tabs/survivor_tab\nclick Canvas/survivor_panel/maps/map_0\n"
START_RUN = (b"click Canvas/survivor_panel/start_button\nframes 3\nclick Canvas/select_character/start_button\n"
             b"frames 5\nfind survivor_player\nscene main_menu\nframes 3\nclick Canvas/main_menu/tabs/settings_tab\n"
             b"frames 1\n")


def attack_assets(binary, assets, jobs):
    t = tally("assets")
    files = []
    for folder, _, names in sorted(os.walk(assets)):
        for n in sorted(names):
            if n.endswith(".json") or (n.endswith(".txt") and os.path.basename(folder) == "text"):
                files.append(os.path.relpath(os.path.join(folder, n), assets))
    damages = ["removed", "cut in half", "emptied", "a folder in its place", "a bad UTF-8 byte"]

    def one(rel, how, mode):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                copy = copy_assets(assets, tmp)
                damage(os.path.join(copy, rel), how)
                args, limit = MODES[mode]
                r = run(binary, args + ["--data-dir", os.path.join(tmp, "data")], b"frames 3\n",
                        {"RINGFALL_ASSETS_DIR": copy}, limit, tmp)
                err = r["err"].decode("utf-8", "replace")
                clean = r["rc"] == 2 and err.count("\n") == 1 and os.path.join(copy, rel) in err
                started = r["hung"] and mode == "window"  # the window opened and ran: the damage went unseen
                if started:
                    r = dict(r, hung=False, rc=0)
                return (f"{rel} {how}, {mode}", r, ["refused_cleanly"] if clean else ["started"] if started else [])
        return go

    tasks = [one(f, d, m) for f in files for d in damages for m in MODES]
    for what, r, extra in parallel(jobs, tasks):
        t.count(what, r, extra)

    # A survival table removed while the console runs, just before the run starts.
    def removed_during_play(rel):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                copy = copy_assets(assets, tmp)
                env = dict(os.environ, **HEADLESS_ENV, RINGFALL_ASSETS_DIR=copy)
                p = subprocess.Popen([binary, "--headless", "--script", "-", "--data-dir", os.path.join(tmp, "data")],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
                p.stdin.write(ENTER_MENU)
                p.stdin.flush()
                answered = [p.stdout.readline() for _ in range(3)]
                os.remove(os.path.join(copy, rel))
                try:
                    out, err = p.communicate(START_RUN, timeout=60)
                    r = {"rc": p.returncode, "out": b"".join(answered) + out, "err": err, "hung": False}
                except subprocess.TimeoutExpired:
                    p.kill()
                    out, err = p.communicate()
                    r = {"rc": None, "out": out, "err": err, "hung": True}
                lines = [l for l in r["out"].splitlines() if l.startswith(b"{")]
                went_on = len(lines) == 3 + START_RUN.count(b"\n")
                return (f"{rel} removed during play, console", r, ["went_on"] if went_on else [])
        return go

    survivor = sorted(f for f in files if f.startswith(os.path.join("tables", "survivor")))
    for what, r, extra in parallel(jobs, [removed_during_play(f) for f in survivor]):
        t.count(what, r, extra)
    return t


# ---------------------------------------------------------------------------- absurd table values

VALUES = [0, -1, 2147483647, -2147483648, 1e308, 1e-30, 0.5]


def attack_tables(binary, assets, jobs, rows):
    t = tally("tables")
    folder = os.path.join("tables", "survivor")
    cases = []
    for name in sorted(os.listdir(os.path.join(assets, folder))):
        table = json.load(open(os.path.join(assets, folder, name), encoding="utf-8"))
        for row in range(min(rows, len(table))):
            for key, value in table[row].items():
                if isinstance(value, bool) or not isinstance(value, (int, float)) or key == "id":
                    continue
                for v in VALUES:
                    cases.append((name, row, key, v))

    def one(name, row, key, v):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                copy = copy_assets(assets, tmp)
                path = os.path.join(copy, folder, name)
                table = json.load(open(path, encoding="utf-8"))
                table[row][key] = v
                open(path, "w", encoding="utf-8").write(json.dumps(table, ensure_ascii=False))
                r = run(binary, ["--headless", "--autoplay", "--seed", "1", "--data-dir", os.path.join(tmp, "data")],
                        b"", {"RINGFALL_ASSETS_DIR": copy}, 300, tmp)
                err = r["err"].decode("utf-8", "replace")
                refused = r["rc"] == 2 and err.count("\n") == 1 and f"row {row}: field {key}" in err
                return (f"{name} row {row} {key} = {v}", r, ["refused_at_start"] if refused else ["played"])
        return go

    for what, r, extra in parallel(jobs, [one(*c) for c in cases]):
        t.count(what, r, extra)
    return t


# ---------------------------------------------------------------------------- console values and bytes

ENTER_RUN = ENTER_MENU + (b"click Canvas/survivor_panel/start_button\nframes 2\n"
                          b"click Canvas/select_character/start_button\nframes 2\nsteps 200\n")
RUN_TYPES = ["survivor_player", "survivor_mode_manager", "survivor_ui_manager", "survivor_arm", "survivor_enemy",
             "survivor_summon", "exp_point", "launcher_survivor_mode", "survivor_mode_enemy_object_pool",
             "ordinary_bullet_object_pool_survivor_mode", "survivor_mode_exp_circle", "camera_flower",
             "data_transform", "local_manager", "survivor_pain_num", "survivor_mode_change_bullet"]
ABSURD = ["NaN", "inf", "-inf", "1e308", "-1e308", "2147483647", "-2147483648", "-1", "1e9"]
BAD_LINES = [b"\xff", b"frames \xff", b"set player_0 exp \xff\xfe", b"click Canvas/\xc3", b"dump \xed\xa0\x80",
             b"find \xc0\xaf", b"\xf4\x90\x80\x80 frames 1", b"set survivor_mode_manager map_id \xe2\x82",
             b"# \xff a comment", b"scene main_menu\xff", b"set \"player_0\xfe\" exp 4", b"\x00\xff\x00"]


def quoted(path):
    return f'"{path}"' if " " in path else path


def answers(out):
    return [json.loads(l) for l in out.decode("utf-8", "replace").splitlines() if l.startswith("{")]


def run_fields(binary, tmp):
    script = ENTER_RUN + b"".join(f"find {t}\n".encode() for t in RUN_TYPES)
    paths = []
    for a in answers(run(binary, ["--headless", "--script", "-", "--data-dir", tmp], script)["out"]):
        for p in a.get("paths", []):
            if p not in paths:
                paths.append(p)
    dumps = ENTER_RUN + b"".join(f"dump {quoted(p)}\n".encode() for p in paths)
    fields = []
    for a in answers(run(binary, ["--headless", "--script", "-", "--data-dir", tmp], dumps)["out"]):
        for behaviour, values in (a.get("behaviours") or {}).items():
            for key, value in values.items():
                if isinstance(value, (bool, int, float)):
                    fields.append((a["path"], behaviour, key))
    return fields


def attack_console(binary, assets, jobs):
    t = tally("console")
    with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
        fields = run_fields(binary, tmp)
    t.figures["fields"] = len(fields)
    t.figures["objects"] = len({f[0] for f in fields})
    if not fields:
        print("attack: found no fields of a run (the console did not enter one)", file=sys.stderr)

    def set_one(path, key, value):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                line = f"set {quoted(path)} {key} {value}\n".encode()
                script = ENTER_RUN + line + b"steps 300\nframes 5\n" + f"dump {quoted(path)}\n".encode()
                r = run(binary, ["--headless", "--script", "-", "--data-dir", tmp], script, None, 120, tmp)
                got = answers(r["out"])
                set_line = ENTER_RUN.count(b"\n") + 1
                answer = next((a for a in got if a.get("line") == set_line), None)
                extra = ["set_refused"] if answer and not answer.get("ok") else ["set_accepted"] if answer else []
                return (f"set {path} {key} {value}", r, extra)
        return go

    for what, r, extra in parallel(jobs, [set_one(p, k, v) for p, _, k in fields for v in ABSURD]):
        t.count(what, r, extra)

    def bad_line(bad, in_run):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                before = ENTER_RUN if in_run else b""
                script = before + bad + b"\nframes 1\n"
                r = run(binary, ["--headless", "--script", "-", "--data-dir", tmp], script, None, 60, tmp)
                last = before.count(b"\n") + 2
                got = answers(r["out"])
                went_on = any(a.get("line") == last and a.get("ok") for a in got)
                return (f"line {bad!r}{' in a run' if in_run else ''}", r, ["utf8_went_on"] if went_on else [])
        return go

    for what, r, extra in parallel(jobs, [bad_line(b, run_) for b in BAD_LINES for run_ in (False, True)]):
        t.count(what, r, extra)
    return t

# ---------------------------------------------------------------------------- hostile files

# What a file from outside can be: nested 200000 deep, past its size cap, a link to a good copy
# elsewhere, a link to /dev/zero, a named pipe, or 1e308 in a whole number.
HOSTILE = ["deep", "large", "link_outside", "link_dev_zero", "fifo", "huge_number"]
DEEP = "[" * 200000 + "]" * 200000


def huge_number(text):
    j = json.loads(text)
    record = j[0] if isinstance(j, list) else j
    if isinstance(record, dict) and "runs" in record:
        record = record["runs"][0]
    keys = [k for k, v in record.items() if isinstance(v, (int, float)) and not isinstance(v, bool)]
    keys.sort(key=lambda k: k == "id")
    if not keys:
        return None
    record[keys[0]] = 1e308
    return json.dumps(j, ensure_ascii=False)


def make_hostile(path, how, good, cap, outside):
    if os.path.lexists(path):
        os.remove(path)
    if how == "deep":
        name = os.path.basename(path)
        head, tail = (('{"controls": {"fire": ', '}}') if name == "settings.json" else
                      ('{"runs": [{"date": "2026-03-14T09:15:02", "map": ', '}]}') if name == "history.json" else
                      ('[{"move_speed": ', '}]'))
        open(path, "w").write(head + DEEP + tail)
    elif how == "large":
        open(path, "w").write(good + " " * (cap + 1))
    elif how == "link_outside":
        copy = os.path.join(outside, os.path.basename(path))
        open(copy, "w").write(good)
        os.symlink(copy, path)
    elif how == "link_dev_zero":
        os.symlink("/dev/zero", path)
    elif how == "fifo":
        os.mkfifo(path)
    elif how == "huge_number":
        open(path, "w", encoding="utf-8").write(huge_number(good))


GOOD_SETTINGS = json.dumps({"defense_open": False, "show_pain_num": True, "free_draw_time": 1700000000,
                            "controls": {"fire": "mouse left"}})
GOOD_HISTORY = json.dumps({"runs": [{"date": "2026-03-14T09:15:02", "map": 0, "character": 0, "weapon": 0,
                                     "difficulty": 0, "result": "defeat", "time": 300, "level": 5, "kills": 40,
                                     "score": 1200, "coins": 120}]})
# Every screen that reads the settings or the history: the tabs, a survival run, the free draw.
VISIT_ALL = (ENTER_MENU.replace(b"click Canvas/survivor_panel/maps/map_0\n", b"") +
             b"click Canvas/main_menu/tabs/history_tab\nframes 2\nclick Canvas/main_menu/tabs/settings_tab\nframes 2\n"
             b"click Canvas/main_menu/tabs/draw_tab\nclick Canvas/draw_panel/timespace_draw_button\n"
             b"click Canvas/main_menu/tabs/survivor_tab\nclick Canvas/survivor_panel/maps/map_0\n"
             b"click Canvas/survivor_panel/start_button\nframes 2\nclick Canvas/select_character/start_button\n"
             b"steps 100\nsave\n")
FILE_MODES = {"console": (["--headless", "--script", "-"], VISIT_ALL, 60),
              "autoplay": (["--headless", "--autoplay", "--seed", "1"], b"", 120)}


def attack_files(binary, assets, jobs):
    t = tally("files")
    data_files = [("settings.json", GOOD_SETTINGS, 64 << 10), ("history.json", GOOD_HISTORY, 4 << 20)]

    def on_data(name, good, cap, how, mode):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                data = os.path.join(tmp, "data")
                os.makedirs(data)
                outside = os.path.join(tmp, "outside")
                os.makedirs(outside)
                make_hostile(os.path.join(data, name), how, good, cap, outside)
                args, stdin, limit = FILE_MODES[mode]
                r = run(binary, args + ["--data-dir", data], stdin, None, limit, tmp)
                kept = os.path.lexists(os.path.join(data, name + ".damaged"))
                return (f"{name} {how}, {mode}", r, ["kept_aside"] if kept else ["read"])
        return go

    def on_table(rel, how, mode):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                copy = copy_assets(assets, tmp)
                outside = os.path.join(tmp, "outside")
                os.makedirs(outside)
                path = os.path.join(copy, rel)
                good = open(path, encoding="utf-8").read()
                if how == "huge_number" and huge_number(good) is None:
                    return None
                make_hostile(path, how, good, 4 << 20, outside)
                args, stdin, limit = FILE_MODES[mode]
                r = run(binary, args + ["--data-dir", os.path.join(tmp, "data")], stdin,
                        {"RINGFALL_ASSETS_DIR": copy}, limit, tmp)
                err = r["err"].decode("utf-8", "replace")
                clean = r["rc"] == 2 and err.count("\n") == 1 and path in err
                return (f"{rel} {how}, {mode}", r, ["refused_cleanly"] if clean else ["played"])
        return go

    tasks = [on_data(n, g, c, h, m) for n, g, c in data_files for h in HOSTILE for m in FILE_MODES]
    tables = []
    for folder, _, names in sorted(os.walk(os.path.join(assets, "tables"))):
        tables += [os.path.relpath(os.path.join(folder, n), assets) for n in sorted(names) if n.endswith(".json")]
    tasks += [on_table(rel, h, m) for rel in tables for h in HOSTILE for m in FILE_MODES]
    for res in parallel(jobs, tasks):
        if res:
            t.count(*res)
    return t


# ---------------------------------------------------------------------------- the battle's values

BATTLE_TYPES = ["game_manager", "hero", "player", "enemy", "mainbase", "player_summon", "pain_model",
                "buildings_space", "skill_button", "summon_solider_button", "zhanbei_UI", "battlefield_nav",
                "ordinary_gun", "shotgun", "launcher", "ray_gun", "flamethrower", "summon_arm", "recovery_magic",
                "thunder_chain", "ordinary_near_arm", "howitzer", "local_manager", "data_transform"]
BUY = b"set game_manager glod_coin 100\nclick battle_hud/summon_soldier_plane/soldiers_transform/0\n"
BATTLES = {"classical_scene": b"scene classical_scene\nframes 2\n" + BUY + b"click battle_hud/wave_button\nsteps 150\n",
           "pain_room": b"scene pain_room\nframes 2\n" + BUY + b"steps 150\n"}
LEAVE = b"click battle_hud/return_menu_button\nframes 3\nsave\n"


def battle_fields(binary, tmp, scene):
    """(path, field) of every number and switch of the battle's objects: the manager, the creatures of
    both sides and their weapons (two of a kind: they share their fields), the build spots, the HUD's
    entries, and the colliders and bodies of them all."""
    enter = BATTLES[scene]
    game = ["--headless", "--script", "-", "--defense-open", "--data-dir", tmp]
    script = enter + b"dump game_manager\n" + b"".join(f"find {t}\n".encode() for t in BATTLE_TYPES)
    paths = []
    for a in answers(run(binary, game, script)["out"]):
        found = a.get("paths", [])[:2]
        for side in ("players", "enemys"):
            found += (a.get("behaviours", {}).get("game_manager", {}).get(side) or [])[:2]
        for p in found:
            if p and p not in paths:
                paths.append(p)
    children = []
    for a in answers(run(binary, game, enter + b"".join(f"dump {quoted(p)}\n".encode() for p in paths))["out"]):
        children += [a["path"] + "/" + c for c in a.get("children", []) if c.startswith("arm")]
    paths += children
    dumps = enter + b"".join(f"dump {quoted(p)}\n".encode() for p in paths)
    fields = []
    for a in answers(run(binary, game, dumps)["out"]):
        taken = set()
        for group in ("behaviours", "components"):
            for owner, values in (a.get(group) or {}).items():
                for key, value in values.items():
                    if key in taken:
                        continue
                    taken.add(key)
                    if isinstance(value, (bool, int, float)):
                        fields.append((a["path"], key))
                    elif isinstance(value, list) and value and all(isinstance(v, (int, float)) for v in value):
                        fields.append((a["path"], key + "[0]"))
    return fields


def saved_coins(out):
    """The coins of every save answer, in order."""
    return [a["saves"]["playerdata"]["glod_coin"] for a in answers(out) if a.get("command") == "save" and a.get("ok")]


def attack_battle(binary, assets, jobs):
    t = tally("battle")
    t.figures["coins_lowered"] = t.figures["lost"] = 0
    cases = []
    for scene in BATTLES:
        with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
            fields = battle_fields(binary, tmp, scene)
        t.figures[f"{scene}_fields"] = len(fields)
        cases += [(scene, p, k, v) for p, k in fields for v in ABSURD]

    def one(scene, path, key, value):
        def go():
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                data = os.path.join(tmp, "data")
                line = f"set {quoted(path)} {key} {value}\n".encode()
                script = b"save\n" + BATTLES[scene] + line + b"steps 300\nframes 5\n" + LEAVE
                r = run(binary, ["--headless", "--script", "-", "--defense-open", "--data-dir", data], script, None,
                        120, tmp)
                got = answers(r["out"])
                set_line = BATTLES[scene].count(b"\n") + 2
                answer = next((a for a in got if a.get("line") == set_line), None)
                extra = ["set_refused"] if answer and not answer.get("ok") else ["set_accepted"] if answer else []
                coins = saved_coins(r["out"])
                before, after = (coins[0], coins[-1]) if len(coins) >= 2 else (None, None)
                if before is not None and after < before:
                    extra.append("coins_lowered")
                    t.lose(f"set {path} {key} {value}: saved coins {before} -> {after}")
                return (f"set {path} {key} {value} in {scene}", r, extra)
        return go

    for what, r, extra in parallel(jobs, [one(*c) for c in cases]):
        t.count(what, r, extra)
    return t


# ---------------------------------------------------------------------------- the clock

# Clocks outside what the free draw can count from, and ordinary ones around them, in the orders a
# player who sets the date back and forth would meet them.
OUT_OF_RANGE = ["1900-01-01 00:00:00", "1969-12-31 20:00:00", "1969-12-31 23:00:00", "2262-04-11 23:47:17",
                "2262-05-01 00:00:00", "2300-01-01 00:00:00", "5000-06-15 12:00:00", "9999-12-31 23:00:00"]
IN_RANGE = ["1970-01-02 00:00:00", "2000-01-01 00:00:00", "2026-05-01 12:00:00", "2026-05-01 13:00:00",
            "2026-05-01 17:00:01", "2262-04-11 23:00:00"]
FREE_DRAWS = (b"scene main_menu\nclick Canvas/main_menu/tabs/draw_tab\n" +
              b"click Canvas/draw_panel/timespace_draw_button\n" * 3 + b"save\n")


def free_bag(out):
    for a in answers(out):
        if a.get("command") == "save" and a.get("ok"):
            return a["saves"]["wdata"]["timespace_draw_pool"]
    return None


def attack_clock(binary, assets, jobs):
    t = tally("clock")
    t.figures["draws_out_of_range"] = t.figures["values_refused_at_next_start"] = t.figures["draws_given"] = 0
    t.figures["lost"] = 0
    if not shutil.which("faketime"):
        print("attack: faketime is not installed (apt-get install faketime)", file=sys.stderr)
        t.figures["skipped"] = True
        return t
    import random
    rng = random.Random(27)
    sequences = [[w] * 3 for w in OUT_OF_RANGE]
    sequences += [[a, b, a] for a in IN_RANGE[2:4] for b in OUT_OF_RANGE]
    sequences += [rng.sample(OUT_OF_RANGE + IN_RANGE, 5) for _ in range(24)]

    def one(seq):
        def go():
            results = []
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                data = os.path.join(tmp, "data")
                bag = []
                for when in seq:
                    env = {"FAKETIME_DONT_FAKE_MONOTONIC": "1", "TZ": "UTC",
                           "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1:verify_asan_link_order=0"}
                    r = run("faketime", [when, binary, "--headless", "--script", "-", "--data-dir", data], FREE_DRAWS,
                            env, 60, tmp)
                    after = free_bag(r["out"])
                    err = r["err"].decode("utf-8", "replace")
                    extra = []
                    if after is not None:
                        drawn = (len(bag) - len(after)) // 3 if len(after) <= len(bag) else (len(bag) + 1000 - len(after)) // 3
                        t.figures["draws_given"] += drawn
                        if when in OUT_OF_RANGE and drawn:
                            t.figures["draws_out_of_range"] += drawn
                            t.lose(f"{drawn} free draws at {when} ({seq})")
                        bag = after
                    if "free_draw_time" in err:
                        t.figures["values_refused_at_next_start"] += 1
                        t.lose(f"the settings' free_draw_time was refused at {when} ({seq})")
                    results.append((f"start at {when} in {seq}", r, extra))
            return results
        return go

    for res in parallel(jobs, [one(s) for s in sequences]):
        for what, r, extra in res:
            t.count(what, r, extra)
    return t


# ---------------------------------------------------------------------------- a console fuzz of the battle

HUD_CLICKS = ["battle_hud/wave_button", "battle_hud/game_speed_button", "battle_hud/stop_button",
              "battle_hud/summon_soldier_plane_open_button", "battle_hud/summon_soldier_plane/summon_return_solider_button",
              "battle_hud/four_speed_plane/confirm", "battle_hud/four_speed_plane/cancel",
              "battle_hud/fall_back_plane/confirm", "battle_hud/fall_back_plane/cancel",
              "battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button"]
HUD_CLICKS += [f"battle_hud/summon_soldier_plane/soldiers_transform/{i}" for i in range(9)]
HUD_CLICKS += [f"battle_hud/summon_soldier_plane/soldiers_transform/{i}/confirm" for i in range(9)]
HUD_CLICKS += [f"battle_hud/soldier_deskill_plane/soldier_deskill_button_transform/{i}" for i in range(3)]
HUD_CLICKS += [f"battle_hud/skill_buttons/skill_slot_{i}" for i in range(4)]
HUD_CLICKS += [f"building_space_{i}/select_plane/select_button_{j}" for i in range(4) for j in range(4)]
LEAVING = ["battle_hud/return_menu_button", "battle_hud/back_menu_button"]
SANE = ["0", "1", "2", "0.5", "3", "10", "100", "-3", "true", "false"]


def fuzz_lines(rng, fields, count):
    lines = []
    while len(lines) < count:
        k = rng.random()
        if k < 0.05:
            lines.append("scene " + rng.choice(["classical_scene", "pain_room"]))
        elif k < 0.35:
            lines.append("click " + rng.choice(HUD_CLICKS))
        elif k < 0.37:
            # A way out, and back into a battle (the lines after would only meet the menu).
            lines.append("click " + rng.choice(LEAVING))
            lines.append("scene " + rng.choice(["classical_scene", "pain_room"]))
        elif k < 0.60:
            path, key = rng.choice(fields)
            value = rng.choice(ABSURD + SANE + SANE)
            lines.append(f"set {quoted(path)} {key} {value}")
        elif k < 0.75:
            lines.append(f"steps {rng.randint(1, 60)}")
        elif k < 0.82:
            lines.append(f"frames {rng.randint(1, 10)}")
        elif k < 0.86:
            lines.append(f"aim {rng.uniform(-30, 30):.2f} {rng.uniform(-15, 15):.2f}")
        elif k < 0.90:
            lines.append("fire " + rng.choice(["on", "off"]))
        elif k < 0.93:
            lines.append(f"move {rng.choice([-1, 0, 1])} {rng.choice([-1, 0, 1])}")
        elif k < 0.96:
            lines.append("key " + rng.choice(["escape", "space", "p", "1", "2", "q", "r"]))
        elif k < 0.98:
            lines.append("dump " + quoted(rng.choice(fields)[0]))
        else:
            lines.append("save")
    return lines


def attack_fuzz(binary, assets, jobs, total=20000, sessions=20):
    t = tally("fuzz")
    import random
    fields = []
    with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
        for scene in BATTLES:
            fields += battle_fields(binary, tmp, scene)
    t.figures["fields"] = len(fields)
    t.figures["lines"] = t.figures["answered"] = t.figures["refused"] = 0
    per = total // sessions

    def one(i):
        def go():
            rng = random.Random(1000 + i)
            lines = ([rng.choice(["scene classical_scene", "scene pain_room"])] + fuzz_lines(rng, fields, per - 1))[:per]
            with tempfile.TemporaryDirectory(prefix="ringfall-attack-") as tmp:
                r = run(binary, ["--headless", "--script", "-", "--defense-open", "--seed", str(i), "--data-dir",
                                 os.path.join(tmp, "data")], ("\n".join(lines) + "\n").encode(), None, 1800, tmp)
            got = answers(r["out"])
            return (f"fuzz session {i} ({len(lines)} lines)", r, len(lines), len(got),
                    sum(1 for a in got if not a.get("ok")))
        return go

    for what, r, n, answered, refused in parallel(jobs, [one(i) for i in range(sessions)]):
        t.figures["lines"] += n
        t.figures["answered"] += answered
        t.figures["refused"] += refused
        t.count(what, r)
        if answered != n and verdict(r) == "survived":
            t.lose(f"{what}: {answered} answers to {n} lines")
    return t



def main():
    kind, binary, assets, jobs = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), int(sys.argv[4])
    started = time.time()
    if kind == "assets":
        t = attack_assets(binary, assets, jobs)
    elif kind == "tables":
        t = attack_tables(binary, assets, jobs, int(sys.argv[5]) if len(sys.argv) > 5 else 2)
    elif kind == "console":
        t = attack_console(binary, assets, jobs)
    elif kind in ("files", "battle", "clock", "fuzz"):
        t = {"files": attack_files, "battle": attack_battle, "clock": attack_clock,
             "fuzz": attack_fuzz}[kind](binary, assets, jobs)
    else:
        print("attack.py: assets, tables, console, files, battle, clock or fuzz", file=sys.stderr)
        return 2
    return t.report(started)


if __name__ == "__main__":
    sys.exit(main())
