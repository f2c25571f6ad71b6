#!/usr/bin/env bash
# endless_play.sh [BUILD_DIR]: a whole survival run in a real window under Xvfb, through xdotool, and
# its endless continuation. With --debug the P key grants every talent; the character walks right with
# auto-aim on and fire held, taking the first card of every choice, until 12:00 (12 minutes of game
# time, more under a slow display). On the victory panel "Continue" is pressed; standing still, the
# continuation is lost (the reward is collected) or, after two minutes, left through the pause; the game
# is quit. Checks the exit code, the one history line (the victory, past 12:00 when it was lost) and that
# its coins are what the save holds (the victory paid when the run went on). Needs xvfb-run and xdotool.
# KEEP_SHOTS=DIR keeps a picture after each
# step.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data
xplay_launch --debug
xplay_window
xplay_geometry

to() { xplay_to "$1" "$2"; }
click() { xplay_click "$1" "$2"; }
shot() { xplay_shot "$1"; }

sleep 1.5                              # the start-up gate hands over to the main menu
click 0 -170; sleep 0.5                # Start: the selection
click 480 -420; sleep 1                # the selection's start button: the run
xdotool key --window "$win" p; sleep 0.3        # every talent (--debug)
click 820 -130                          # auto-aim on
xdotool keydown --window "$win" d       # walk right
to 0 -200; xdotool mousedown 1          # hold fire
shot run
# choose: the first card and the confirm, in case a choice is open, then fire again.
choose() {
  xdotool mouseup 1
  click -490 265
  click 0 -420
  to 0 -200; xdotool mousedown 1
}
# line: the history file's last run as "RESULT TIME" (the end panel writes it), or nothing yet.
line() {
  python3 -c "
import json
try: r = json.load(open('$data/history.json'))['runs'][-1]; print(r['result'], r['time'])
except Exception: pass"
}
# Until the end panel is up (at 12:00, or a death): a choice every 4 s. The run's clock follows the
# frames, so under a slow display 12:00 comes later than 12 minutes.
while [ -z "$(line)" ]; do sleep 4; choose; done
read -r result time < <(line)
[ "$result" = victory ] || { echo "FAIL: the run ended in $result at $time s"; kill "$game"; exit 1; }
xdotool mouseup 1
xdotool keyup --window "$win" d
shot victory
click 330 -290; shot continued         # Continue: the run goes on past 12:00
click 820 -130                          # auto-aim off and standing still
sleep 8; shot endless                   # the clock counts up from 12:00
# Lost within two minutes (the end panel brings the line up to date), else left through the pause.
waited=0
while read -r result time < <(line) && [ "$time" -le 720 ] && [ "$waited" -lt 120 ]; do
  sleep 4; waited=$((waited + 4)); choose; xdotool mouseup 1
done
if [ "$time" -gt 720 ]; then
  shot end_of_endless
  click -330 -290; sleep 0.8            # Collect: back to the selection
  xdotool key --window "$win" Escape; sleep 0.8   # the main menu
else
  for _ in 1 2 3; do                    # a choice may come up between the presses: try again
    choose; xdotool mouseup 1
    xdotool key --window "$win" Escape; sleep 0.5
    click 400 -290                      # Main menu: asked again
    click -200 -110; sleep 1            # Yes
    # Once the menu shows (the game's title at the top left, no health bar there), the run is left:
    # another round of presses would start a run from the menu.
    white="$(xplay_count "$XPLAY_FB/Xvfb_screen0" "" 20 8 350 64 'r > 200 and g > 200 and b > 200')"
    red="$(xplay_count "$XPLAY_FB/Xvfb_screen0" "" 20 8 350 64 'r > 150 and g < 90 and b < 90')"
    [ "$white" -gt 300 ] && [ "$red" -lt 50 ] && break
  done
fi
click 480 -475                          # the settings tab
click 480 -325                          # its quit button

xplay_wait_quit
fail=0
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; fail=1; }
coins="$("$build/ringfall" save dump --data-dir "$data" | python3 -c "import json, sys; print(json.load(sys.stdin)['playerdata']['glod_coin'])")"
python3 - "$data" "$coins" <<'PY' || fail=1
import json, sys
runs = json.load(open(sys.argv[1] + "/history.json"))["runs"]
if runs and runs[-1]["coins"] != int(sys.argv[2]):
    print("FAIL: the history line says", runs[-1]["coins"], "coins, the save holds", sys.argv[2])
    sys.exit(1)
print("history:", json.dumps(runs))
ok = len(runs) == 1 and runs[0]["result"] == "victory" and runs[0]["time"] >= 720
print("the continuation was lost at", runs[0]["time"], "s" if runs[0]["time"] > 720 else "(left through the pause)")
if not ok:
    print("FAIL: expected one line: the won run")
sys.exit(0 if ok else 1)
PY
[ "$fail" -eq 0 ] && echo "endless play: ok (a won run, continued past 12:00, left, quit)"
exit "$fail"
