#!/usr/bin/env bash
# options_play.sh [BUILD_DIR]: the settings tab, the free draw, the talent choice's reroll, banish and
# skip and (with BOSS=1, four minutes more) the boss banner, played with mouse and keys in a real window
# under Xvfb through xdotool. Checks the settings file and the save afterwards, and what the screen
# showed at each step (the frame buffer's pixels). KEEP_SHOTS=DIR keeps a picture after each step.
# Needs xvfb-run, xdotool and python3.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${OPTIONS_PLAY_INNER:-}" ]; then
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 2; }
  fb="$(mktemp -d)"
  OPTIONS_PLAY_INNER=1 OPTIONS_PLAY_FB="$fb" xvfb-run -a -s "-screen 0 1280x720x24 -fbdir $fb" "$0" "$build" || rc=$?
  rm -rf "$fb"
  exit "${rc:-0}"
fi

data="$(mktemp -d)"
log="$data/game.log"
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy "$build/ringfall" --debug --data-dir "$data" >"$log" 2>&1 &
game=$!
win=""
for _ in $(seq 100); do
  win="$(xdotool search --onlyvisible --name ringfall 2>/dev/null | head -1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no game window"; kill "$game"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true

fail=0
step=0
# The 1920x1080 canvas fills the 1280x720 screen: canvas x, y (y up) to screen pixels.
at() { python3 -c "import sys; x, y = map(float, sys.argv[1:]); print(round(x * 2 / 3), round((1080 - y) * 2 / 3))" "$1" "$2"; }
click() {  # click CANVAS_X CANVAS_Y
  read -r sx sy < <(at "$1" "$2")
  xdotool mousemove --window "$win" "$sx" "$sy" click 1 2>/dev/null || xdotool mousemove "$sx" "$sy" click 1
  sleep 0.25
}
key() { xdotool key --window "$win" --clearmodifiers "$1" 2>/dev/null || xdotool key "$1"; sleep 0.25; }
grab() { sleep 0.2; cp "$OPTIONS_PLAY_FB/Xvfb_screen0" "$data/$1.xwd"; }
shot() {
  step=$((step + 1))
  grab "$1"
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    python3 "$here/xwd_to_png.py" "$data/$1.xwd" "$KEEP_SHOTS/$(printf %02d $step)_$1.png"
  fi
}
# pixels.py A.xwd [B.xwd] X Y W H KIND: pixels of a canvas rectangle (centre x, y; size) that are of a
# kind ("red": the banner's dark red, "blue": the reroll button, "green": the confirm button) or, with two pictures, that differ.
pixels() { python3 - "$@" <<'PY'
import struct, sys
def load(p):
    d = open(p, "rb").read()
    f = struct.unpack(">25I", d[:100])
    return d, f[0] + 12 * f[19], f[4], f[12]
args = sys.argv[1:]
pics = [load(a) for a in args if a.endswith(".xwd")]
x, y, w, h = (float(v) for v in [a for a in args if not a.endswith(".xwd")][:4])
kind = args[-1]
def px(p, sx, sy):
    d, start, _, line = p
    i = start + sy * line + 4 * sx
    return d[i + 2], d[i + 1], d[i]
n = 0
for sy in range(int((1080 - y - h / 2) * 2 / 3), int((1080 - y + h / 2) * 2 / 3)):
    for sx in range(int((x - w / 2) * 2 / 3), int((x + w / 2) * 2 / 3)):
        a = px(pics[0], sx, sy)
        if len(pics) == 2:
            b = px(pics[1], sx, sy)
            n += sum(abs(a[k] - b[k]) for k in range(3)) > 90
        elif kind == "red":
            n += a[0] > 80 and a[0] > 3 * a[1] and a[0] > 3 * a[2]
        elif kind == "blue":
            n += a[2] > 150 and a[2] > a[0] + 60
        elif kind == "green":
            n += a[1] > 130 and a[1] > a[0] + 50 and a[1] > a[2] + 40
print(n)
PY
}
expect() {  # expect WHAT COUNT OP LIMIT
  if python3 -c "import sys; n, op, lim = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]); sys.exit(0 if (n > lim if op == 'gt' else n < lim) else 1)" "$2" "$3" "$4"; then
    echo "ok: $1 ($2)"
  else
    echo "FAIL: $1 ($2 pixels, wanted $3 $4)"; fail=1
  fi
}

sleep 1.5                                 # the start-up gate hands over to the main menu
click 1720 65; shot settings              # the settings tab
click 760 449                             # damage numbers off
click 760 281                             # frame rate on
click 1600 445; key e                     # reload on E
click 1600 503; key space; shot controls  # fire on Space
click 580 65; shot draw_tab               # the lucky draw
click 660 360; shot free_draw             # the free draw pays
click 660 360; shot free_wait             # and then counts down
click 200 65                              # the survival tab
click 960 370; sleep 0.5                  # its start button: the selection
click 1440 120; sleep 1                   # Start
click 1780 410                            # auto-aim on
xdotool keydown --window "$win" space 2>/dev/null || xdotool keydown space   # fire held on Space
seen=0
for _ in $(seq 120); do                   # play until the first level-up's choice
  grab probe
  [ "$(pixels "$data/probe.xwd" 340 120 200 60 blue)" -gt 2000 ] &&
    [ "$(pixels "$data/probe.xwd" 960 120 200 60 green)" -gt 2000 ] && { seen=1; break; }
  sleep 0.5
done
xdotool keyup --window "$win" space 2>/dev/null || xdotool keyup space
if [ "$seen" -eq 0 ]; then echo "FAIL: no talent choice within a minute"; fail=1; fi
shot choice
click 340 120; shot rerolled              # reroll: other cards, "(2)"
expect "the reroll drew other cards" "$(pixels "$data/choice.xwd" "$data/rerolled.xwd" 960 680 1440 470 diff)" gt 3000
expect "the reroll's count went down" "$(pixels "$data/choice.xwd" "$data/rerolled.xwd" 340 120 280 110 diff)" gt 20
click 470 805; click 640 120; shot banished   # the first card banished: a new one in its place
expect "the banished card was replaced" "$(pixels "$data/rerolled.xwd" "$data/banished.xwd" 470 805 400 160 diff)" gt 300
expect "the other cards stayed" "$(pixels "$data/rerolled.xwd" "$data/banished.xwd" 1450 555 400 160 diff)" lt 50
click 1280 120; shot skipped              # skip: back to the run
expect "skip closed the choice" "$(pixels "$data/probe.xwd" "$data/skipped.xwd" 340 120 200 60 diff)" gt 2000
key e                                     # the reload key chosen on the settings tab
if [ -n "${BOSS:-}" ]; then
  key p                                   # --debug: every talent, to live to the first boss
  xdotool keydown --window "$win" space 2>/dev/null || xdotool keydown space
  banner=0
  for _ in $(seq 600); do                 # four minutes of play
    grab probe
    [ "$(pixels "$data/probe.xwd" 960 850 1000 120 red)" -gt 20000 ] && { banner=1; break; }
    # a level-up's choice on the way is skipped
    [ "$(pixels "$data/probe.xwd" 960 120 200 60 green)" -gt 2000 ] && click 1280 120
    sleep 0.5
  done
  xdotool keyup --window "$win" space 2>/dev/null || xdotool keyup space
  shot boss_banner
  if [ "$banner" -eq 1 ]; then echo "ok: the boss banner showed"; else echo "FAIL: no boss banner"; fail=1; fi
fi
key Escape; key Tab; key Tab; key Tab; key Return   # the pause overlay's Main menu: asked again
key Tab; key Return; sleep 1              # "Yes": the main menu
click 1720 65; click 1440 260; sleep 1    # the settings tab's quit button

for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then echo "FAIL: the game did not quit"; kill "$game"; cat "$log"; exit 1; fi
code=0; wait "$game" || code=$?
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; fail=1; }
python3 - "$data/settings.json" <<'PY' || fail=1
import json, sys
s = json.load(open(sys.argv[1]))
checks = [(s["show_pain_num"] is False, "damage numbers off"), (s["show_fps"] is True, "frame rate on"),
          (s["controls"]["reload"] == "e", "reload on E"), (s["controls"]["fire"] == "space", "fire on Space"),
          (s["free_draw_time"] > 0, "the free draw's time kept")]
bad = [w for ok, w in checks if not ok]
print("settings.json:", "ok" if not bad else "FAIL: " + ", ".join(bad))
sys.exit(1 if bad else 0)
PY
save="$("$build/ringfall" save dump --data-dir "$data")"
echo "$save" | python3 -c "import json, sys; p = json.load(sys.stdin)['playerdata']; print('save:', 'ok' if p['four_speed_paper'] + p['legend_fragment'] + p['glod_coin'] > 2 else 'FAIL: the free draw paid nothing'); sys.exit(0 if p['four_speed_paper'] + p['legend_fragment'] + p['glod_coin'] > 2 else 1)" || fail=1
[ "$fail" -eq 0 ] && echo "options play: ok (settings tab, free draw, reroll, banish, skip${BOSS:+, boss banner})"
exit "$fail"
