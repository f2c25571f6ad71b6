#!/usr/bin/env bash
# gamepad_play.sh [BUILD_DIR]: a gamepad-only player in a real window under Xvfb. No device is
# needed: the game plays a virtual gamepad from the lines this script appends to a file
# (RINGFALL_PAD_FEED, see src/platform/sdl/pad_feed.hpp). From the start-up gate into the menu with
# the D-pad, a run started with A, walked with the left stick, fought with the right stick and
# trigger until a level-up, whose first card A takes; paused and resumed with Start, paused again and
# left for the main menu (asked again, "Yes" with the D-pad), and the game quit from the settings
# tab's quit button. Checks that the game ended by itself with exit code 0, that the run reached a
# level (the talent was taken, or the pause could not have left it) and that leaving paid nothing.
# Needs xvfb-run and xdotool. KEEP_SHOTS=DIR keeps a picture of the screen after each step.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data
feed="$data/pad.txt"
: >"$feed"
RINGFALL_PAD_FEED="$feed" xplay_launch --seed 5
xplay_window

pad() {  # pad LINE...: one pad line each, with time for the frames in between
  for l in "$@"; do
    echo "$l" >>"$feed"
    sleep 0.15
  done
}
taps() {  # taps N BUTTON
  for _ in $(seq "$1"); do pad "tap $2"; done
}
shot() { xplay_shot "$1"; }

sleep 1.5                                   # the start-up gate hands over to the main menu
taps 1 dpdown; shot menu                    # down from nothing: the big Start button in the middle
pad "tap a"; sleep 0.5; shot selection      # the selection
taps 6 dpdown; shot start_focused           # down the weapons' column to Start
pad "tap a"; sleep 1; shot run              # the run
pad "stick left 1 0"; sleep 1; pad "stick left 0 0"; shot walked
pad "trigger right on"
# Fight until the first level-up: the aim sweeps round the character; A now and then takes the
# first card once the choice is open (with no choice, A meets no focused button and does nothing).
for i in $(seq 60); do
  case $((i % 4)) in 0) pad "stick right 1 0" ;; 1) pad "stick right 0 1" ;; 2) pad "stick right -1 0" ;; 3) pad "stick right 0 -1" ;; esac
  sleep 0.35
  [ $((i % 5)) -eq 0 ] && pad "tap a"
done
pad "trigger right off" "stick right 0 0"; shot fought
pad "tap start"; sleep 0.3; shot paused     # Start pauses
pad "tap start"; sleep 0.3; shot resumed    # and resumes
pad "tap start"; sleep 0.3                  # paused again
taps 4 dpdown; pad "tap dpright" "tap dpright"; shot pause_menu_focused  # the bottom row's right end: Main menu
pad "tap a"; shot question                  # asked again, "No" in focus
pad "tap dpleft" "tap a"; sleep 0.8; shot menu_again  # "Yes": the main menu
taps 8 dpright; shot tabs                   # along the tab bar to its right end (the history tab)
pad "tap dpleft" "tap a"; sleep 0.3; shot settings  # the settings tab
pad "tap dpup"; shot quit                   # straight up from the settings tab: the quit button
pad "tap a"

xplay_wait_quit
save="$("$build/ringfall" save dump --data-dir "$data")"
echo "$save" | tr -d " \n"; echo
history="$data/history.json"
fail=0
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; fail=1; }
echo "$save" | grep -Eq '"glod_coin": ?0,' || { echo "FAIL: leaving the run paid coins"; fail=1; }
if [ -f "$history" ]; then
  python3 - "$history" <<'PY' || fail=1
import json, sys
runs = json.load(open(sys.argv[1]))["runs"]
last = runs[-1]
print("history:", json.dumps(last))
if last["result"] != "abandoned": sys.exit("FAIL: the run was not left through the pause menu")
if last["level"] < 1: sys.exit("FAIL: no level-up in the fight")
PY
else
  echo "FAIL: no run in the history"; fail=1
fi
[ "$fail" -eq 0 ] && echo "gamepad play: ok (menu, run, walk, fire, talent, pause, resume, main menu, quit)"
exit "$fail"
