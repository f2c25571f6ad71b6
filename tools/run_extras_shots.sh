#!/usr/bin/env bash
# run_extras_shots.sh [BUILD_DIR] [OUT_DIR]: draws the pictures of the run additions offscreen:
# the details view and the history tab in Chinese and English, and the map tab with a difficulty tier.
# Four autoplay runs fill the history (one of them a victory, which opens tier 1); two console runs of
# about four minutes each end on the details view and go on to the history tab.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
out="$(mkdir -p "${2:-docs/screenshots}" && cd "${2:-docs/screenshots}" && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for run in "1 0 2" "2 1 0" "0 1 4" "1 1 1"; do
  set -- $run
  "$build/ringfall" --headless --autoplay --runs 1 --seed 7 --character "$1" --map "$2" --weapon "$3" \
    --data-dir "$data" >/dev/null 2>&1
done
# script LANGUAGE CHARACTER SUFFIX: a run to the details view, then the history tab.
script() {
  echo "frames 3"
  echo "set data_transform now_langage $1"
  echo "click Canvas/survivor_panel/start_button"
  echo "frames 1"
  [ "$2" -gt 0 ] && echo "click Canvas/select_character/character_transform/$2"
  echo "click Canvas/select_character/start_button"
  echo "click Canvas/auto_attack_button"
  echo "fire on"
  echo "move 1 0.3"
  for i in $(seq 0 39); do
    echo "steps 800"
    echo "click Canvas/deskill_plane/deskill_transform/$((i % 6))"
    echo "click Canvas/deskill_plane/sure_select"
  done
  echo "set player_$2 hp 0"
  echo "frames 2"
  echo "click Canvas/reward_plane/details_button"
  echo "frames 1"
  echo "screenshot $out/details_$3.png"
  echo "click Canvas/details_plane/details_back_button"
  echo "click Canvas/reward_plane/reward_button"
  echo "frames 3"
  echo "scene main_menu"
  echo "frames 2"
  echo "click Canvas/main_menu/tabs/history_tab"
  echo "frames 1"
  echo "screenshot $out/history_$3.png"
}
script 0 0 zh | "$build/ringfall" --headless --script - --data-dir "$data" --seed 3 >/dev/null 2>&1 || true
{
  script 1 1 en
  echo "click Canvas/main_menu/tabs/survivor_tab"
  echo "click Canvas/survivor_panel/difficulty_row/higher_button"
  echo "frames 1"
  echo "screenshot $out/difficulty_en.png"
} | "$build/ringfall" --headless --script - --data-dir "$data" --seed 4 >/dev/null 2>&1 || true
ls -1 "$out"/details_*.png "$out"/history_*.png "$out"/difficulty_en.png
