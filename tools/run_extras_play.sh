#!/usr/bin/env bash
# run_extras_play.sh [BUILD_DIR]: the additions around a survival run played with the mouse in a real
# window under Xvfb, through xdotool. The data folder starts with tier 2 open (as after two victories);
# the map tab's difficulty row takes tier 1, a run on it is lost standing still, the end panel's
# Details view opens and closes, the reward is collected, the history tab shows the run, and the game
# is quit with its quit button. Checks the exit code, the history line (tier 1, a defeat) and the
# chosen tier in settings.json. Needs xvfb-run and xdotool. KEEP_SHOTS=DIR keeps a picture after each
# step.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data
printf '{"difficulty": 0, "difficulty_unlocked": 2}\n' > "$data/settings.json"
xplay_launch
xplay_window
xplay_geometry

click() { xplay_click "$1" "$2"; }  # canvas point X Y (1920x1080, centre origin, y up)
shot() { xplay_shot "$1"; }

sleep 1.5                              # the start-up gate hands over to the main menu
click 760 -160; shot tier_1            # the map tab's ">" of the difficulty row: tier 1
click 0 -170; sleep 0.5                # Start: the selection
shot selection
click 480 -420; sleep 1                # the selection's start button
shot run
sleep 35                               # standing still, the run is lost
shot end_panel
click 400 300; shot details            # Details beside the title
click 430 -405; shot details_closed    # Back
click -330 -290; sleep 0.8             # Collect: back to the selection
xdotool key --window "$win" Escape; sleep 0.8   # the main menu
click 800 -475; shot history           # the history tab
click 480 -475                         # the settings tab
click 480 -280                         # its quit button

xplay_wait_quit
fail=0
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; fail=1; }
python3 - "$data" <<'PY' || fail=1
import json, sys
d = sys.argv[1]
runs = json.load(open(d + "/history.json"))["runs"]
settings = json.load(open(d + "/settings.json"))
ok = len(runs) == 1 and runs[0]["difficulty"] == 1 and runs[0]["result"] == "defeat" and settings["difficulty"] == 1
print("history:", json.dumps(runs), "settings:", json.dumps(settings))
if not ok:
    print("FAIL: expected one lost run on tier 1 and tier 1 chosen")
sys.exit(0 if ok else 1)
PY
[ "$fail" -eq 0 ] && echo "run extras play: ok (tier, run, details, collect, history, quit)"
exit "$fail"
