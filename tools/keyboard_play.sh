#!/usr/bin/env bash
# keyboard_play.sh [BUILD_DIR]: a keyboard-only player in a real window under Xvfb, through xdotool.
# From the start-up gate into the menu, English chosen on the settings tab, a run started, paused,
# left for the main menu (asked again and confirmed) and the game quit with its quit button.
# Checks that the game ended by itself with exit code 0 and that the save holds English and no coins
# (leaving a run pays nothing). Needs xvfb-run and xdotool. KEEP_SHOTS=DIR keeps a picture of the
# screen after each step (Xvfb's frame buffer file, turned into PNG by xwd_to_png.py).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data
xplay_launch
xplay_window

keys() {  # keys KEY... : one press each, with time for the frames in between
  for k in "$@"; do
    xplay_key "$k"
    sleep 0.15
  done
}
shot() { xplay_shot "$1"; }
tabs() { for _ in $(seq "$1"); do keys Tab; done; }

sleep 1.5                      # the start-up gate hands over to the main menu
tabs 10; keys Return; shot settings     # the settings tab: past the survival panel's five buttons, the fifth tab
tabs 2; keys space; shot english        # past the history tab, the panel's first control: the language takes English
keys Escape; shot survival_tab          # back to the first tab
tabs 3; keys Return; sleep 0.5          # the survival tab's start button: the selection
keys shift+Tab; shot selection          # Shift+Tab from nothing: the last button, Start
keys Return; sleep 2; shot run          # the run plays for two seconds
keys Escape; shot paused                # the pause overlay
tabs 3; keys Return; shot question      # Main menu: asked again, "No" in focus
tabs 1; keys Return; sleep 0.8; shot menu   # "Yes": the main menu
tabs 10; keys Return                    # the settings tab
tabs 20; shot quit; keys Return         # the quit button: past the history tab, last of the settings panel's nineteen controls

xplay_wait_quit
save="$("$build/ringfall" save dump --data-dir "$data")"
echo "$save" | tr -d " \n"; echo
fail=0
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; fail=1; }
echo "$save" | grep -Eq '"language": ?1,' || { echo "FAIL: English was not chosen"; fail=1; }
echo "$save" | grep -Eq '"glod_coin": ?0,' || { echo "FAIL: leaving the run paid coins"; fail=1; }
[ "$fail" -eq 0 ] && echo "keyboard play: ok (menu, English, run, pause, main menu, quit)"
exit "$fail"
