#!/usr/bin/env bash
# defense_shots.sh [BUILD_DIR] [OUT_DIR]: draws the pictures of the defense mode offscreen, in Chinese
# and English: the preparation screen with a hero's next level and the battle maps (two of them open,
# the canyon chosen), and the result panel of a victory. The victory is a real battle of three waves
# (soldiers bought, talents taken) whose third wave end is told it was the twentieth.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
out="$(mkdir -p "${2:-docs/screenshots}" && cd "${2:-docs/screenshots}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
game="$build/ringfall"

# A save with coins, hero 1 at level 3 and the canyon open (a first battle makes the save).
prepare() {
  local d="$1"
  "$game" --headless --autoplay --mode defense --hero 1 --hero-level 3 --map 1 --waves 1 --data-dir "$d" \
    >/dev/null 2>&1 || true
}

for lang in zh en; do
  l=$([ "$lang" = en ] && echo 1 || echo 0)
  d="$work/maps_$lang"
  prepare "$d"
  cat >"$work/maps_$lang.txt" <<SCRIPT
frames 3
set data_transform now_langage $l
scene main_menu
frames 2
click Canvas/main_menu/tabs/hero_tab
click Canvas/hero_panel/hero_button
click Canvas/zhanbei_ui/select_item_transform/1
click Canvas/zhanbei_ui/map_row/map_1
frames 2
screenshot $out/defense_maps_$lang.png 1280 720
SCRIPT
  "$game" --headless --script "$work/maps_$lang.txt" --data-dir "$d" --defense-open >/dev/null

  d="$work/victory_$lang"
  prepare "$d"
  {
    echo "frames 3"
    echo "set data_transform now_langage $l"
    echo "scene classical_scene"
    echo "click battle_hud/four_speed_plane/cancel"
    echo "set game_manager glod_coin 1500"
    for w in 1 2 3; do
      # The cap's free places go to riflemen and troopers (a refused buy only says the cap is full).
      for i in 0 1 0 1; do echo "click battle_hud/summon_soldier_plane/soldiers_transform/$i"; done
      echo "click battle_hud/wave_button"
      echo "steps 2500"
      echo "click battle_hud/soldier_deskill_plane/soldier_deskill_button_transform/$((w % 3))"
      echo "click battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button"
    done
    echo "set game_manager wave 20"
    echo "set game_manager is_start_wave true"
    echo "set game_manager wave_end_check true"
    echo "frames 60"
    echo "screenshot $out/defense_victory_$lang.png 1280 720"
  } >"$work/victory_$lang.txt"
  "$game" --headless --script "$work/victory_$lang.txt" --data-dir "$d" --defense-open >/dev/null || true
done
echo "pictures in $out: defense_maps_zh.png defense_maps_en.png defense_victory_zh.png defense_victory_en.png"
