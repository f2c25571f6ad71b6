#!/usr/bin/env bash
# options_play.sh [BUILD_DIR]: the settings tab, the free draw, the talent choice's reroll, banish and
# skip and (with BOSS=1, four minutes more) the boss banner, played with mouse and keys in a real window
# under Xvfb through xdotool. Checks the settings file and the save afterwards, and what the screen
# showed at each step (the frame buffer's pixels). KEEP_SHOTS=DIR keeps a picture after each step.
# Needs xvfb-run, xdotool and python3.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data
xplay_launch --debug
xplay_window

fail=0
# The 1920x1080 canvas fills the 1280x720 screen: canvas x, y (y up) to screen pixels.
at() { python3 -c "import sys; x, y = map(float, sys.argv[1:]); print(round(x * 2 / 3), round((1080 - y) * 2 / 3))" "$1" "$2"; }
click() {  # click CANVAS_X CANVAS_Y
  read -r sx sy < <(at "$1" "$2")
  xplay_xdo mousemove "$sx" "$sy" click 1
  sleep 0.25
}
key() { xplay_key "$1"; sleep 0.25; }
grab() { sleep 0.2; cp "$XPLAY_FB/Xvfb_screen0" "$data/$1.xwd"; }
xplay_shot_wait=0 # grab has waited
shot() { grab "$1"; xplay_shot "$1" "$data/$1.xwd"; }
# pixels A.xwd [B.xwd] X Y W H KIND: pixels of a canvas rectangle (centre x, y; size) that are of a kind
# ("red": the banner's dark red, "blue": the reroll button, "green": the confirm button) or, with two
# pictures, that differ.
declare -A kinds=([red]='r > 80 and r > 3 * g and r > 3 * b' [blue]='b > 150 and b > r + 60'
  [green]='g > 130 and g > r + 50 and g > b + 40' [diff]='False')
pixels() {
  local a="$1" b="" x0 y0 x1 y1
  shift
  case "$1" in *.xwd) b="$1"; shift ;; esac
  read -r x0 y0 x1 y1 < <(python3 -c "import sys; x, y, w, h = map(float, sys.argv[1:])
print(int((x - w / 2) * 2 / 3), int((1080 - y - h / 2) * 2 / 3), int((x + w / 2) * 2 / 3), int((1080 - y + h / 2) * 2 / 3))" "$1" "$2" "$3" "$4")
  xplay_count "$a" "$b" "$x0" "$y0" "$x1" "$y1" "${kinds[$5]}"
}
expect() {  # expect WHAT COUNT OP LIMIT
  if python3 -c "import sys; n, op, lim = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]); sys.exit(0 if (n > lim if op == 'gt' else n < lim) else 1)" "$2" "$3" "$4"; then
    echo "ok: $1 ($2)"
  else
    echo "FAIL: $1 ($2 pixels, wanted $3 $4)"; fail=1
  fi
}

sleep 1.5                                 # the start-up gate hands over to the main menu
click 1440 65; shot settings              # the settings tab
click 760 551                             # damage numbers off
click 760 439                             # frame rate on
click 1600 439; key e                     # reload on E
click 1600 495; key space; shot controls  # fire on Space
click 580 65; shot draw_tab               # the lucky draw
click 660 360; shot free_draw             # the free draw pays
click 660 360; shot free_wait             # and then counts down
click 200 65                              # the survival tab
click 960 370; sleep 0.5                  # its start button: the selection
click 1440 120; sleep 1                   # Start
click 1780 410                            # auto-aim on
xplay_xdo keydown space   # fire held on Space
seen=0
for _ in $(seq 120); do                   # play until the first level-up's choice
  grab probe
  [ "$(pixels "$data/probe.xwd" 340 120 200 60 blue)" -gt 2000 ] &&
    [ "$(pixels "$data/probe.xwd" 960 120 200 60 green)" -gt 2000 ] && { seen=1; break; }
  sleep 0.5
done
xplay_xdo keyup space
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
  xplay_xdo keydown space
  banner=0
  for _ in $(seq 600); do                 # four minutes of play
    grab probe
    [ "$(pixels "$data/probe.xwd" 960 850 1000 120 red)" -gt 20000 ] && { banner=1; break; }
    # a level-up's choice on the way is skipped
    [ "$(pixels "$data/probe.xwd" 960 120 200 60 green)" -gt 2000 ] && click 1280 120
    sleep 0.5
  done
  xplay_xdo keyup space
  shot boss_banner
  if [ "$banner" -eq 1 ]; then echo "ok: the boss banner showed"; else echo "FAIL: no boss banner"; fail=1; fi
fi
key Escape; key Tab; key Tab; key Tab; key Return   # the pause overlay's Main menu: asked again
key Tab; key Return; sleep 1              # "Yes": the main menu
click 1440 65; click 1440 215; sleep 1    # the settings tab's quit button

xplay_wait_quit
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
