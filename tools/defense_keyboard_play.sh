#!/usr/bin/env bash
# defense_keyboard_play.sh [BUILD_DIR]: the defense mode played with the keyboard only, in a real
# window under Xvfb, through xdotool, with --defense-open. Hero 2 chosen on the hero screen; the
# battle opened from the menu: the coupon question declined, two soldiers bought, the speed doubled,
# a wave started and fought to its end, a talent picked and confirmed, the battle paused and resumed,
# a second wave started, the battle left through the pause overlay (asked, then confirmed); then the
# damage-test room: a soldier bought, the barracks built on a spot (Enter on the spot, Tab to its
# price, Enter), the first wave started, its talent confirmed, paused. Tab, Enter and Escape only.
# How many Tabs reach each control is asked of the game first: a console run (--script) presses the
# same keys and reports where the focus stands, so the play follows the game's own focus order. Each
# step is checked on the screen (Xvfb's frame buffer file). KEEP_SHOTS=DIR keeps a picture after
# each step. Needs xvfb-run, xdotool and python3.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data

# ---- the plan: the keys of each step, found by a console run that presses them ----
# Steps: "tab_to PATH" (Tab until the focus is there), "key NAME", "settle N" (frames to let a scene
# or a panel come), "choice" (until the wave's end opens the talent choice), "snap NAME" (the screen
# kept for a later check), "check WHAT".
plan="$data/plan.txt"
mkdir -p "$data/probe"
python3 - "$build/ringfall" "$data/probe" "$plan" <<'PY'
import json, subprocess, sys
game, folder, out = sys.argv[1:4]
steps = """
settle 60
tab_to Canvas/main_menu/tabs/hero_tab
key return
tab_to Canvas/hero_panel/hero_button
key return
tab_to Canvas/zhanbei_ui/select_item_transform/2
key return
tab_to Canvas/zhanbei_ui/sure_select_hero
key return
tab_to Canvas/main_menu/tabs/survivor_tab
key return
tab_to Canvas/survivor_panel/classical_room_button
key return
settle 20
check battle
tab_to battle_hud/four_speed_plane/cancel
key return
snap before_soldiers
tab_to battle_hud/summon_soldier_plane/soldiers_transform/3
key return
key return
check bought
tab_to battle_hud/game_speed_button
key return
tab_to battle_hud/wave_button
key return
check wave
choice
check choice
tab_to battle_hud/soldier_deskill_plane/soldier_deskill_button_transform/0
key return
tab_to battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button
key return
check picked
key escape
check paused
key return
check resumed
tab_to battle_hud/wave_button
key return
check wave
key escape
tab_to battle_hud/pause_plane/menu_button
key return
tab_to battle_hud/pause_plane/confirm_plane/confirm_button
key return
settle 60
check menu
tab_to result_canvas/battle_result/close_button
key return
settle 5
tab_to Canvas/survivor_panel/classical_room_test_button
key return
settle 20
check room
tab_to battle_hud/summon_soldier_plane/soldiers_transform/0
key return
tab_to building_space_0
key return
settle 15
snap before_barracks
key tab
key return
check built
tab_to battle_hud/wave_button
key return
check wave
choice
check choice
tab_to battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button
key return
key escape
check paused
""".split("\n")
p = subprocess.Popen([game, "--headless", "--defense-open", "--seed", "7", "--script", "-", "--data-dir", folder],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
def send(line):
    p.stdin.write(line + "\n")
    p.stdin.flush()
    return json.loads(p.stdout.readline())
def focus():
    return send("focus").get("focus")
plan = []
for s in steps:
    words = s.split()
    if not words:
        continue
    if words[0] == "tab_to":
        n = 0
        while focus() != words[1]:
            send("key tab")
            n += 1
            if n > 80:
                sys.exit("the focus never reaches " + words[1])
        plan.append("tabs %d %s" % (n, words[1]))
    elif words[0] == "key":
        send("key " + words[1])
        plan.append(s)
    elif words[0] == "settle":
        send("frames " + words[1])
        plan.append(s)
    elif words[0] == "choice":
        for _ in range(120):
            m = send("dump game_manager")["behaviours"]["game_manager"]
            if m.get("soldier_deskill_open"):
                break
            send("steps 50")
        else:
            sys.exit("no wave end in the probe")
        plan.append(s)
    else:
        plan.append(s)
p.stdin.close()
p.wait()
open(out, "w").write("\n".join(plan) + "\n")
PY

# ---- the game in its window ----
xplay_launch --defense-open --seed 7
xplay_window 300
sleep 0.3
xplay_geometry

# at CX CY: the window pixel of a point of the 1920x1080 canvas (centre origin, y up).
at() { xplay_window_point "$1" "$2"; }
# count CX CY W H TEST [BEFORE]: pixels of that canvas rectangle for which the python test over r, g,
# b holds; with BEFORE (a snap), the pixels that changed clearly since.
count() {
  local x0 y0 x1 y1
  read -r x0 y0 < <(at "$(($1 - $3 / 2))" "$(($2 + $4 / 2))")
  read -r x1 y1 < <(at "$(($1 + $3 / 2))" "$(($2 - $4 / 2))")
  xplay_count "$XPLAY_FB/Xvfb_screen0" "${6:+$data/$6.xwd}" "$((X + x0))" "$((Y + y0))" "$((X + x1))" "$((Y + y1))" "$5"
}
fail=0
# expect WHAT CX CY W H TEST MIN|-MAX [BEFORE]: at least MIN (or at most MAX) such pixels there
expect() {
  local n
  n="$(count "$2" "$3" "$4" "$5" "$6" "${8:-}")"
  if { [ "$7" -ge 0 ] && [ "$n" -ge "$7" ]; } || { [ "$7" -lt 0 ] && [ "$n" -le $((-$7)) ]; }; then
    echo "ok: $1 ($n pixels)"
  else
    echo "FAIL: $1 ($n pixels, wanted $7)"
    fail=1
  fi
}
blue='b > r + 60 and b > g + 30'          # the battle screen's buttons
card='r > 190 and g > 185 and b > 165'     # the light talent cards
green='g > 200 and r > 130 and r < 190'    # the card picked
dim='r + g + b < 150'                       # the field under the pause overlay
pale='r > 170 and g > 170 and b > 170'     # the dummy's picture, the barracks' walls

check() {
  case "$1" in
    battle) expect "the battle's wave button" 0 -470 300 90 "$blue" 1000 ;;
    bought) expect "two soldiers beside the base" 0 0 300 300 "True" 300 before_soldiers ;;
    wave) expect "the wave button hides while the wave runs" 0 -470 300 90 "$blue" -50 ;;
    choice) expect "the wave's end opens the talent choice" 600 230 640 110 "$card" 3000 ;;
    picked) expect "the confirm closed the choice" 600 230 640 110 "$card" -200 ;;
    paused) expect "the pause overlay dims the field" -760 -300 160 160 "$dim" 2000 ;;
    resumed) expect "resumed: the field is bright again" 760 -150 160 160 "$dim" -500 ;;
    menu) expect "back in the menu (no wave button)" 0 -470 300 90 "$blue" -50 ;;
    room) expect "the room's dummy" 0 160 90 90 "$pale" 300 ;;
    built) expect "the barracks stands on the north-west spot" -200 160 80 80 "True" 300 before_barracks ;;
  esac
}

sleep 1.5 # the start-up gate hands over to the main menu
while read -r what a b; do
  case "$what" in
    tabs) for _ in $(seq "$a"); do xplay_key Tab; sleep 0.12; done ;;
    key)
      case "$a" in return) xplay_key Return ;; escape) xplay_key Escape ;; tab) xplay_key Tab ;; esac
      sleep 0.3
      ;;
    settle) sleep "$(python3 -c "print(max(0.3, $a / 50))")" ;;
    choice)
      # The wave is fought at double speed: wait for its end on the screen.
      for _ in $(seq 240); do
        [ "$(count 600 230 640 110 "$card")" -ge 3000 ] && break
        sleep 0.5
      done
      ;;
    snap)
      sleep 0.3
      cp "$XPLAY_FB/Xvfb_screen0" "$data/$a.xwd"
      ;;
    check)
      sleep 0.4
      check "$a"
      xplay_shot "$a"
      ;;
  esac
done <"$plan"

kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
save="$("$build/ringfall" save dump --data-dir "$data")"
echo "$save" | grep -Eq '"now_select_hero": ?2,' || { echo "FAIL: hero 2 was not chosen"; fail=1; }
if grep -q '\[exception\]\|\[error\]' "$log"; then
  echo "FAIL: the game logged errors:"
  grep '\[exception\]\|\[error\]' "$log" | head -5
  fail=1
fi
[ "$fail" -eq 0 ] && echo "defense keyboard play: ok (hero 2, coupon, soldiers, speed, waves, talents, pause, leave, room, barracks)"
exit "$fail"
