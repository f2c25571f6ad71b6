#!/usr/bin/env bash
# keyboard_play.sh [BUILD_DIR]: a keyboard-only player in a real window under Xvfb, through xdotool.
# From the start-up gate into the menu, English chosen on the settings tab, a run started, paused,
# left for the main menu (asked again and confirmed) and the game quit with its quit button.
# Checks that the game ended by itself with exit code 0 and that the save holds English and no coins
# (leaving a run pays nothing). Needs xvfb-run and xdotool. KEEP_SHOTS=DIR keeps a picture of the
# screen after each step (Xvfb's frame buffer file, turned into PNG by xwd_to_png.py).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
if [ -z "${KEYBOARD_PLAY_INNER:-}" ]; then
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 2; }
  fb="$(mktemp -d)"
  KEYBOARD_PLAY_INNER=1 KEYBOARD_PLAY_FB="$fb" xvfb-run -a -s "-screen 0 1280x720x24 -fbdir $fb" "$0" "$build" || rc=$?
  rm -rf "$fb"
  exit "${rc:-0}"
fi

data="$(mktemp -d)"
log="$data/game.log"
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy "$build/ringfall" --data-dir "$data" >"$log" 2>&1 &
game=$!

win=""
for _ in $(seq 100); do
  win="$(xdotool search --onlyvisible --name ringfall 2>/dev/null | head -1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no game window"; kill "$game"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true

step=0
keys() {  # keys KEY... : one press each, with time for the frames in between
  for k in "$@"; do
    xdotool key --window "$win" --clearmodifiers "$k" 2>/dev/null || xdotool key "$k"
    sleep 0.15
  done
}
shot() {
  step=$((step + 1))
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    sleep 0.2
    python3 "$(dirname "$0")/xwd_to_png.py" "$KEYBOARD_PLAY_FB/Xvfb_screen0" "$KEEP_SHOTS/$(printf %02d $step)_$1.png"
  fi
}
tabs() { for _ in $(seq "$1"); do keys Tab; done; }

sleep 1.5                      # the start-up gate hands over to the main menu
tabs 10; keys Return; shot settings     # the settings tab (the last tab button)
tabs 2; keys space; shot english        # past the history tab, the language choice takes its next language: English
keys Escape; shot survival_tab          # back to the first tab
tabs 3; keys Return; sleep 0.5          # the survival tab's start button: the selection
keys shift+Tab; shot selection          # Shift+Tab from nothing: the last button, Start
keys Return; sleep 2; shot run          # the run plays for two seconds
keys Escape; shot paused                # the pause overlay
tabs 3; keys Return; shot question      # Main menu: asked again, "No" in focus
tabs 1; keys Return; sleep 0.8; shot menu   # "Yes": the main menu
tabs 10; keys Return                    # the settings tab
tabs 17; shot quit; keys Return         # the quit button: past the history tab, last of the settings panel's sixteen controls

for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "FAIL: the game did not quit"; kill "$game"; cat "$log"; exit 1
fi
code=0; wait "$game" || code=$?
save="$("$build/ringfall" save dump --data-dir "$data")"
echo "$save" | tr -d " \n"; echo
fail=0
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; fail=1; }
echo "$save" | grep -Eq '"language": ?1,' || { echo "FAIL: English was not chosen"; fail=1; }
echo "$save" | grep -Eq '"glod_coin": ?0,' || { echo "FAIL: leaving the run paid coins"; fail=1; }
[ "$fail" -eq 0 ] && echo "keyboard play: ok (menu, English, run, pause, main menu, quit)"
exit "$fail"
