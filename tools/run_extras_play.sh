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
if [ -z "${EXTRAS_PLAY_INNER:-}" ]; then
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 2; }
  fb="$(mktemp -d)"
  EXTRAS_PLAY_INNER=1 EXTRAS_PLAY_FB="$fb" xvfb-run -a -s "-screen 0 1280x720x24 -fbdir $fb" "$0" "$build" || rc=$?
  rm -rf "$fb"
  exit "${rc:-0}"
fi

data="$(mktemp -d)"
log="$data/game.log"
trap 'rm -rf "$data"' EXIT
printf '{"difficulty": 0, "difficulty_unlocked": 2}\n' > "$data/settings.json"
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
width="$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^WIDTH=//p')"
height="$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^HEIGHT=//p')"

step=0
# click X Y: a press at canvas point (X, Y) (the 1920x1080 canvas, centre origin, y up), letterboxed
# into the window as the game draws it.
click() {
  read -r px py < <(python3 -c "
w, h = $width, $height
s = min(w / 1920, h / 1080)
print(round(w / 2 + $1 * s), round(h / 2 - $2 * s))")
  xdotool mousemove --window "$win" "$px" "$py" click 1
  sleep 0.3
}
shot() {
  step=$((step + 1))
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    sleep 0.2
    python3 "$(dirname "$0")/xwd_to_png.py" "$EXTRAS_PLAY_FB/Xvfb_screen0" "$KEEP_SHOTS/$(printf %02d $step)_$1.png"
  fi
}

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

for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "FAIL: the game did not quit"; kill "$game"; cat "$log"; exit 1
fi
code=0; wait "$game" || code=$?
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
