#!/usr/bin/env bash
# defense_play.sh [BUILD_DIR]: the defense mode played with the mouse in a real window under Xvfb,
# through xdotool, with --defense-open. From the start-up gate into the menu, the battle opened with
# the 经典模式 button, a wave started with the wave button and fought for a while at double speed, the
# battle left with the return button; then the damage-test room opened with its button, the dummy's
# first wave started (the dummy falls) and the game closed.
# Each step is checked on the screen itself (Xvfb's frame buffer file): the wave button's blue where it
# stands, gone while the wave runs, the dummy's picture in the room. Needs xvfb-run and xdotool.
# KEEP_SHOTS=DIR keeps a picture of the screen after each step (turned into PNG by xwd_to_png.py).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
tools="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DEFENSE_PLAY_INNER:-}" ]; then
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 2; }
  fb="$(mktemp -d)"
  DEFENSE_PLAY_INNER=1 DEFENSE_PLAY_FB="$fb" xvfb-run -a -s "-screen 0 1280x720x24 -fbdir $fb" "$0" "$build" || rc=$?
  rm -rf "$fb"
  exit "${rc:-0}"
fi

data="$(mktemp -d)"
log="$data/game.log"
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy "$build/ringfall" --defense-open --seed 7 --data-dir "$data" >"$log" 2>&1 &
game=$!

win=""
for _ in $(seq 100); do
  win="$(xdotool search --onlyvisible --name ringfall 2>/dev/null | head -1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no game window"; kill "$game"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT of the window on the screen

# The 1920x1080 canvas letterboxed in the window; canvas positions are centre-relative, y up.
at() {  # at CX CY: prints the screen pixel of a canvas point
  python3 - "$1" "$2" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import sys
cx, cy, x, y, w, h = map(float, sys.argv[1:])
s = min(w / 1920, h / 1080)
print(int(x + w / 2 + cx * s), int(y + h / 2 - cy * s))
PY
}
click() {  # click CX CY: a left click at a canvas point, then time for a few frames
  read -r sx sy < <(at "$1" "$2")
  xdotool mousemove --sync "$sx" "$sy" click 1
  sleep 0.3
}
count() {  # count CX CY W H TEST: pixels of a canvas rectangle on screen now for which TEST holds
  read -r x0 y0 < <(at "$(($1 - $3 / 2))" "$(($2 + $4 / 2))")
  read -r x1 y1 < <(at "$(($1 + $3 / 2))" "$(($2 - $4 / 2))")
  python3 - "$DEFENSE_PLAY_FB/Xvfb_screen0" "$x0" "$y0" "$x1" "$y1" "$5" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
f = struct.unpack(">25I", data[:100])
start, line = f[0] + 12 * f[19], f[12]
x0, y0, x1, y1 = map(int, sys.argv[2:6])
test = compile(sys.argv[6], "test", "eval")
n = 0
for y in range(y0, y1 + 1):
    for x in range(x0, x1 + 1):
        o = start + y * line + 4 * x
        r, g, b = data[o + 2], data[o + 1], data[o]
        n += 1 if eval(test) else 0
print(n)
PY
}
step=0
shot() {
  step=$((step + 1))
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    python3 "$tools/xwd_to_png.py" "$DEFENSE_PLAY_FB/Xvfb_screen0" "$KEEP_SHOTS/$(printf %02d $step)_$1.png"
  fi
}
fail=0
expect() {  # expect WHAT CX CY W H "TEST" MIN|-MAX: at least MIN (or at most MAX) such pixels
  local n
  n="$(count "$2" "$3" "$4" "$5" "$6")"
  if { [ "$7" -ge 0 ] && [ "$n" -ge "$7" ]; } || { [ "$7" -lt 0 ] && [ "$n" -le $((-$7)) ]; }; then
    echo "ok: $1 ($n pixels)"
  else
    echo "FAIL: $1 ($n pixels, wanted $7)"; fail=1
  fi
}
blue='b > r + 60 and b > g + 30'          # the battle screen's buttons
pale='r > 170 and g > 170 and b > 170'    # the dummy's white picture

# Canvas places of the widgets used (the scene builders' numbers).
wave_button="0 -470"; speed_button="650 450"; return_button="860 450"
battle_button="-330 -300"; room_button="330 -300"; survivor_tab="-760 -475"

sleep 1.5                                 # the start-up gate hands over to the main menu
click $survivor_tab; shot menu
click $battle_button; sleep 0.5; shot battle
expect "the battle's wave button" $wave_button 300 100 "$blue" 1000
click $speed_button                       # x2
click $wave_button; sleep 3; shot wave
expect "the wave button hides while the wave runs" $wave_button 300 100 "$blue" -50
click $return_button; sleep 1.5; shot back_in_menu   # through the start-up gate into the menu again
expect "the menu after leaving (no wave button)" $wave_button 300 100 "$blue" -50
click $survivor_tab
click $room_button; sleep 0.5; shot room
expect "the room's dummy" 0 160 90 90 "$pale" 300
click $wave_button; sleep 0.5; shot dummy_gone
expect "the dummy falls at the first wave" 0 160 90 90 "$pale" -30

kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
if grep -q '\[exception\]\|\[error\]' "$log"; then
  echo "FAIL: the game logged errors:"; grep '\[exception\]\|\[error\]' "$log" | head -5; fail=1
fi
[ "$fail" -eq 0 ] && echo "defense play: ok (menu, battle, wave, return, room, dummy)"
exit "$fail"
