#!/usr/bin/env bash
# defense_progress_play.sh [BUILD_DIR]: the defense mode's progression played with the mouse in a real
# window under Xvfb, through xdotool, with --defense-open. A save with coins comes first (a headless
# battle of hero 3 at its top level wins the open field); then in the window: the hero screen, hero 0
# chosen and its first level bought with the upgrade button (the save's coins and level checked), the
# canyon and then the open field picked on the map row (the settings file checked), the battle opened
# with the 经典模式 button, the coupon question declined, a soldier bought, one wave fought to its end,
# the battle left with the return button; the menu then shows the battle's result panel, which is
# checked on the screen and against the battle's row in the history file, and closed.
# Where to click is asked of the game first (a console run reports the widgets' places); each step is
# checked on the screen (Xvfb's frame buffer file) or in the data folder. Needs xvfb-run and xdotool.
# KEEP_SHOTS=DIR keeps a picture of the screen after each step.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
. "$(dirname "$0")/xplay_common.sh"
xplay_under_xvfb "$0" "$build"

xplay_data
game_bin="$build/ringfall"
save_field() {  # save_field EXPR: a python expression over p (the player record)
  "$game_bin" save dump --data-dir "$data" | python3 -c "import json,sys; p=json.load(sys.stdin)['playerdata']; print($1)"
}
settings_map() { python3 -c "import json; print(json.load(open('$data/settings.json')).get('defense_map'))"; }
price="$(python3 -c "import json; print(json.load(open('$(dirname "$0")/../assets/tables/defense/hero_upgrade.json'))[1]['price'])")"
# Battles of hero 2 at its top level pay the coins of the upgrade (a victory opens the canyon too) and
# leave hero 0 at level 0.
for s in 1 2 3 4 5 6; do
  "$game_bin" --headless --autoplay --mode defense --hero 2 --hero-level 7 --waves 20 --seed "$s" \
    --data-dir "$data" >>"$data/first_battles.txt" 2>/dev/null || true
  [ "$(save_field "p['glod_coin']")" -ge "$price" ] && break
done
coins_before="$(save_field "p['glod_coin']")"
[ "$coins_before" -ge "$price" ] || { echo "FAIL: the first battles paid $coins_before coins, the upgrade costs $price"; exit 1; }

# ---- where the widgets stand ----
places="$data/places.txt"
mkdir -p "$data/probe"
cp -r "$data/game_data" "$data/probe/" 2>/dev/null || true
cat >"$data/probe.txt" <<'SCRIPT'
frames 60
dump Canvas/main_menu/tabs/survivor_tab
dump Canvas/survivor_panel/classical_room_button
click Canvas/main_menu/tabs/hero_tab
dump Canvas/main_menu/tabs/hero_tab
dump Canvas/hero_panel/hero_button
click Canvas/hero_panel/hero_button
frames 2
dump Canvas/zhanbei_ui/select_item_transform/0
dump Canvas/zhanbei_ui/upgrade_plane/upgrade_button
dump Canvas/zhanbei_ui/map_row/map_0
dump Canvas/zhanbei_ui/map_row/map_1
dump Canvas/zhanbei_ui/sure_select_hero
scene classical_scene
frames 2
dump battle_hud/four_speed_plane/cancel
dump battle_hud/summon_soldier_plane/soldiers_transform/0
dump battle_hud/wave_button
dump battle_hud/return_menu_button
scene main_menu
frames 2
dump result_canvas/battle_result/close_button
dump result_canvas/battle_result/result_plane/title_text
SCRIPT
"$game_bin" --headless --defense-open --script "$data/probe.txt" --data-dir "$data/probe" 2>/dev/null |
  python3 -c '
import json, sys
names = {
    "Canvas/main_menu/tabs/survivor_tab": "survivor_tab",
    "Canvas/main_menu/tabs/hero_tab": "hero_tab",
    "Canvas/survivor_panel/classical_room_button": "battle_button",
    "Canvas/hero_panel/hero_button": "hero_button",
    "Canvas/zhanbei_ui/select_item_transform/0": "hero_0",
    "Canvas/zhanbei_ui/upgrade_plane/upgrade_button": "upgrade",
    "Canvas/zhanbei_ui/map_row/map_0": "map_0",
    "Canvas/zhanbei_ui/map_row/map_1": "map_1",
    "Canvas/zhanbei_ui/sure_select_hero": "confirm_hero",
    "battle_hud/four_speed_plane/cancel": "no_coupon",
    "battle_hud/summon_soldier_plane/soldiers_transform/0": "soldier",
    "battle_hud/wave_button": "wave_button",
    "battle_hud/return_menu_button": "return_button",
    "result_canvas/battle_result/close_button": "result_close",
    "result_canvas/battle_result/result_plane/title_text": "result_title",
}
for line in sys.stdin:
    j = json.loads(line)
    if j.get("command") != "dump" or not j.get("ok") or j.get("path") not in names:
        continue
    r = j.get("widgets", {}).get("rect_transform", {}).get("screen_rect")
    if r:
        print(names[j["path"]], round(r[0] + r[2] / 2 - 960), round(r[1] + r[3] / 2 - 540))
' >"$places" || true
place() {  # place NAME: "CX CY" of a widget the console found
  awk -v n="$1" '$1 == n { print $2, $3; found = 1 } END { exit !found }' "$places" ||
    { echo "FAIL: the game shows no $1" >&2; return 1; }
}
for n in survivor_tab hero_tab battle_button hero_button hero_0 upgrade map_0 map_1 confirm_hero no_coupon soldier \
  wave_button return_button result_close result_title; do
  place "$n" >/dev/null || exit 1
done

# ---- the game in its window ----
xplay_launch --defense-open --seed 7
xplay_window 300
sleep 0.3
xplay_geometry
at() {  # at CX CY: the screen pixel of a canvas point (centre origin, y up)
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
count() {  # count NAME W H TEST: pixels of the canvas rectangle W x H round a widget passing TEST
  local cx cy x0 y0 x1 y1
  read -r cx cy < <(place "$1")
  read -r x0 y0 < <(at "$((cx - $2 / 2))" "$((cy + $3 / 2))")
  read -r x1 y1 < <(at "$((cx + $2 / 2))" "$((cy - $3 / 2))")
  xplay_count "$XPLAY_FB/Xvfb_screen0" "" "$x0" "$y0" "$((x1 + 1))" "$((y1 + 1))" "$4"
}
fail=0
check() {  # check WHAT GOT WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1 ($2)"; else echo "FAIL: $1 ($2, wanted $3)"; fail=1; fi
}
expect() {  # expect WHAT NAME W H TEST MIN|-MAX: at least MIN (or at most MAX) such pixels
  local n
  n="$(count "$2" "$3" "$4" "$5")"
  if { [ "$6" -ge 0 ] && [ "$n" -ge "$6" ]; } || { [ "$6" -lt 0 ] && [ "$n" -le $((-$6)) ]; }; then
    echo "ok: $1 ($n pixels)"
  else
    echo "FAIL: $1 ($n pixels, wanted $6)"
    fail=1
  fi
}
xplay_shot_wait=0
shot() { xplay_shot "$1"; }
blue='b > r + 60 and b > g + 30'            # the battle screen's buttons
orange='r > 130 and g > 80 and b < 80'       # the upgrade button
gold='r > 200 and g > 160 and b < 120'       # a title in gold
chosen='r > 220 and g > 170 and b < 120'     # the gold frame of the item chosen

sleep 1.5 # the start-up gate hands over to the main menu
shot menu
click hero_tab
click hero_button
click hero_0
shot hero_0
expect "hero 0's upgrade button" upgrade 240 80 "$orange" 800
click upgrade
sleep 0.3
shot upgraded
check "hero 0's level after the upgrade" "$(save_field "p['hero_level']['0']")" 1
check "the coins the upgrade took" "$(save_field "p['glod_coin']")" "$((coins_before - price))"
click map_1
check "the canyon chosen" "$(settings_map)" 1
expect "the canyon's frame" map_1 196 150 "$chosen" 300
click map_0
shot map_0
check "the open field chosen" "$(settings_map)" 0
expect "the open field's frame" map_0 196 150 "$chosen" 300
click confirm_hero
check "hero 0 leads the next battle" "$(save_field "p['now_select_hero']")" 0
click survivor_tab
click battle_button
sleep 0.6
shot battle
click no_coupon # the save holds four-speed coupons: the battle asks first
click soldier
click wave_button
shot wave
expect "the wave button hides while the wave runs" wave_button 300 100 "$blue" -50
for _ in $(seq 60); do # the first wave's five zombies walk in and fall
  [ "$(count wave_button 300 100 "$blue")" -ge 1000 ] && break
  sleep 0.5
done
shot wave_over
expect "the wave button is back: the wave is over" wave_button 300 100 "$blue" 1000
coins_battle="$(save_field "p['glod_coin']")"
click return_button
sleep 1.5 # through the start-up gate into the menu again
shot result_panel
expect "the result panel's title over the menu" result_title 400 90 "$gold" 300
expect "its close button" result_close 460 130 "r > 80 and r > b + 20" 2000
row="$(python3 -c "
import json
rows = [r for r in json.load(open('$data/history.json'))['runs'] if r.get('mode') == 'defense']
r = rows[-1]
print(r['result'], r['map'], r['hero'], r['level'], r['waves'], r['coins'])")"
paid=$(( $(save_field "p['glod_coin']") - coins_battle ))
check "the battle's row: left, map 0, hero 0, level 1, one wave, its coins" "$row" "left 0 0 1 1 $paid"
[ "$paid" -gt 0 ] || { echo "FAIL: leaving paid nothing"; fail=1; }
click result_close
shot closed
expect "the panel closed" result_title 400 90 "$gold" -20

kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
if grep -q '\[exception\]\|\[error\]' "$log"; then
  echo "FAIL: the game logged errors:"
  grep '\[exception\]\|\[error\]' "$log" | head -5
  fail=1
fi
[ "$fail" -eq 0 ] && echo "defense progress play: ok (upgrade bought, map 0 picked, a wave, left, result panel read)"
exit "$fail"
