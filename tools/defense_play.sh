#!/usr/bin/env bash
# defense_play.sh [BUILD_DIR]: the defense mode played with the mouse in a real window under Xvfb,
# through xdotool, with --defense-open. From the start-up gate into the menu; hero 2 chosen on the
# hero screen; the battle opened with the 经典模式 button, a wave started with the wave button and fought
# for a while at double speed, the battle left with the return button; then the damage-test room
# opened with its button (99999 gold): the barracks built on the north-west spot, hero 2's skill used
# (its copy walks the field), the first wave started (the dummy falls), and the game closed.
# Where to click is asked of the game first: a console run (--script) walks to the same screens and
# reports the widgets' places. Each step is checked on the screen itself (Xvfb's frame buffer file).
# Needs xvfb-run and xdotool. KEEP_SHOTS=DIR keeps a picture of the screen after each step.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data

# ---- where the widgets stand ----
# A console run walks to each screen and dumps what the play clicks. Canvas widgets give their
# rectangle (pixels of the 1920x1080 canvas, origin bottom-left), world objects their position (40
# canvas pixels a unit, the camera at the origin). places.txt holds "NAME CX CY", centre-relative, y up.
places="$data/places.txt"
mkdir -p "$data/probe"
cat >"$data/probe.txt" <<'SCRIPT'
frames 60
dump Canvas/main_menu/tabs/survivor_tab
dump Canvas/survivor_panel/classical_room_button
dump Canvas/survivor_panel/classical_room_test_button
click Canvas/main_menu/tabs/hero_tab
dump Canvas/main_menu/tabs/hero_tab
dump Canvas/hero_panel/hero_button
click Canvas/hero_panel/hero_button
frames 2
dump Canvas/zhanbei_ui/select_item_transform/2
click Canvas/zhanbei_ui/select_item_transform/2
dump Canvas/zhanbei_ui/sure_select_hero
click Canvas/zhanbei_ui/sure_select_hero
scene pain_room
frames 2
dump pain_model
dump battle_hud/wave_button
dump battle_hud/game_speed_button
dump battle_hud/return_menu_button
dump building_space_0
set building_space_0 flags.up true
frames 30
dump building_space_0/select_plane/select_button_0
dump battle_hud/skill_buttons/skill_slot_0
click battle_hud/skill_buttons/skill_slot_0
dump battle_hud/skill_buttons/skill_slot_0/skill_plane/skill_name
SCRIPT
"$build/ringfall" --headless --defense-open --script "$data/probe.txt" --data-dir "$data/probe" 2>/dev/null |
  python3 -c '
import json, sys
names = {
    "Canvas/main_menu/tabs/survivor_tab": "survivor_tab",
    "Canvas/main_menu/tabs/hero_tab": "hero_tab",
    "Canvas/survivor_panel/classical_room_button": "battle_button",
    "Canvas/survivor_panel/classical_room_test_button": "room_button",
    "Canvas/hero_panel/hero_button": "hero_button",
    "Canvas/zhanbei_ui/select_item_transform/2": "hero_2",
    "Canvas/zhanbei_ui/sure_select_hero": "confirm_hero",
    "battle_hud/wave_button": "wave_button",
    "battle_hud/game_speed_button": "speed_button",
    "battle_hud/return_menu_button": "return_button",
    "pain_model": "dummy",
    "building_space_0": "spot",
    "building_space_0/select_plane/select_button_0": "build_button",
    "battle_hud/skill_buttons/skill_slot_0": "skill_slot",
    "battle_hud/skill_buttons/skill_slot_0/skill_plane/skill_name": "skill_use",
}
for line in sys.stdin:
    j = json.loads(line)
    if j.get("command") != "dump" or not j.get("ok") or j.get("path") not in names:
        continue
    r = j.get("widgets", {}).get("rect_transform", {}).get("screen_rect")
    if r:
        print(names[j["path"]], round(r[0] + r[2] / 2 - 960), round(r[1] + r[3] / 2 - 540))
    else:
        print(names[j["path"]], round(j["position"][0] * 40), round(j["position"][1] * 40))
' >"$places" || true
place() {  # place NAME: "CX CY" of a widget the console found
  awk -v n="$1" '$1 == n { print $2, $3; found = 1 } END { exit !found }' "$places" ||
    { echo "FAIL: the game shows no $1" >&2; return 1; }
}
for n in survivor_tab hero_tab battle_button room_button hero_button hero_2 confirm_hero wave_button speed_button \
  return_button dummy spot build_button skill_slot skill_use; do
  place "$n" >/dev/null || exit 1
done

# ---- the game in its window ----
xplay_launch --defense-open --seed 7
xplay_window 300 # the window may take a while on a busy machine
sleep 0.3
xplay_geometry

# The 1920x1080 canvas letterboxed in the window; canvas positions are centre-relative, y up.
at() {  # at CX CY: prints the screen pixel of a canvas point
  python3 - "$1" "$2" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import sys
cx, cy, x, y, w, h = map(float, sys.argv[1:])
s = min(w / 1920, h / 1080)
print(int(x + w / 2 + cx * s), int(y + h / 2 - cy * s))
PY
}
click() {  # click NAME: a left click on a widget, then time for a few frames
  local sx sy
  read -r sx sy < <(at $(place "$1"))
  xdotool mousemove --sync "$sx" "$sy" click 1
  sleep 0.4
}
frame_copy() { cp "$XPLAY_FB/Xvfb_screen0" "$data/$1.xwd"; }
# count NAME W H TEST [BEFORE]: pixels of the canvas rectangle W x H round a widget for which the
# python test over r, g, b holds; with BEFORE (a frame_copy), pixels that changed clearly since then.
count() {
  local cx cy x0 y0 x1 y1
  read -r cx cy < <(place "$1")
  read -r x0 y0 < <(at "$((cx - $2 / 2))" "$((cy + $3 / 2))")
  read -r x1 y1 < <(at "$((cx + $2 / 2))" "$((cy - $3 / 2))")
  xplay_count "$XPLAY_FB/Xvfb_screen0" "${5:+$data/$5.xwd}" "$x0" "$y0" "$((x1 + 1))" "$((y1 + 1))" "$4"
}
fail=0
# expect WHAT NAME W H TEST MIN|-MAX [BEFORE]: at least MIN (or at most MAX) such pixels
expect() {
  local n
  n="$(count "$2" "$3" "$4" "$5" "${7:-}")"
  if { [ "$6" -ge 0 ] && [ "$n" -ge "$6" ]; } || { [ "$6" -lt 0 ] && [ "$n" -le $((-$6)) ]; }; then
    echo "ok: $1 ($n pixels)"
  else
    echo "FAIL: $1 ($n pixels, wanted $6)"
    fail=1
  fi
}
xplay_shot_wait=0
shot() { xplay_shot "$1"; }
blue='b > r + 60 and b > g + 30'       # the battle screen's buttons
pale='r > 170 and g > 170 and b > 170' # the dummy's white picture
any='True'

sleep 1.5 # the start-up gate hands over to the main menu
shot menu
click hero_tab
click hero_button
click hero_2
click confirm_hero
shot hero_2_chosen
click survivor_tab
click battle_button
sleep 0.5
shot battle
expect "the battle's wave button" wave_button 300 100 "$blue" 1000
click speed_button # x2
click wave_button
sleep 3
shot wave
expect "the wave button hides while the wave runs" wave_button 300 100 "$blue" -50
click return_button
sleep 1.5 # through the start-up gate into the menu again
shot back_in_menu
expect "the menu after leaving (no wave button)" wave_button 300 100 "$blue" -50
click survivor_tab
click room_button
sleep 0.5
shot room
expect "the room's dummy" dummy 90 90 "$pale" 300
frame_copy room
click spot # the north-west spot: its panel rises
sleep 0.6
shot spot_panel
expect "the spot's panel rose" build_button 80 40 "$any" 200 room
frame_copy panel_up
click build_button # the barracks
sleep 0.8
shot built
expect "the barracks stands on the spot" spot 80 80 "$any" 300 panel_up
click wave_button
sleep 0.5
shot dummy_gone
expect "the dummy falls at the first wave" dummy 90 90 "$pale" -30
click skill_slot # its panel opens: the skill's name is the button that uses it
frame_copy skill_ready
click skill_use # hero 2's copy: a skill is ready when the battle starts
sleep 0.5
shot skill
expect "the used skill's button greys while it cools down" skill_use 280 90 "$any" 200 skill_ready

kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
if grep -q '\[exception\]\|\[error\]' "$log"; then
  echo "FAIL: the game logged errors:"
  grep '\[exception\]\|\[error\]' "$log" | head -5
  fail=1
fi
[ "$fail" -eq 0 ] && echo "defense play: ok (menu, hero 2, battle, wave, return, room, barracks, skill, dummy)"
exit "$fail"
