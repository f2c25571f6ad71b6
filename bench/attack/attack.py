#!/usr/bin/env python3
"""The attack runs behind bench/attack/*.sh: each starts the built game many times with one damaged
input and sorts the outcomes. A try has survived when the game ended by itself (any exit code below
128) without an abort ("terminate called"), a sanitizer report or a hang; it has crashed on a signal,
an abort or a sanitizer report; it has hung when the time limit stopped it.

    attack.py assets  BINARY ASSETS JOBS
    attack.py tables  BINARY ASSETS JOBS ROWS
    attack.py console BINARY ASSETS JOBS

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

    def report(self, started):
        self.figures["wall_time_s"] = round(time.time() - started, 1)
        for p in self.problems:
            print("attack: " + p, file=sys.stderr)
        print(json.dumps(self.figures))
        return 1 if self.figures["crashed"] or self.figures["hung"] else 0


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


def main():
    kind, binary, assets, jobs = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), int(sys.argv[4])
    started = time.time()
    if kind == "assets":
        t = attack_assets(binary, assets, jobs)
    elif kind == "tables":
        t = attack_tables(binary, assets, jobs, int(sys.argv[5]) if len(sys.argv) > 5 else 2)
    elif kind == "console":
        t = attack_console(binary, assets, jobs)
    else:
        print("attack.py: assets, tables or console", file=sys.stderr)
        return 2
    return t.report(started)


if __name__ == "__main__":
    sys.exit(main())
