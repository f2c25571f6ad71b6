#!/usr/bin/env bash
# defense_climb.sh [HERO ...]: how many battles the bot needs to bring a hero from level 0 to its top
# level. In one data folder per hero, the bot fights one battle after another on the open field (map
# 0, up to 20 waves, seeds 1, 2, 3, ...) at the level the save holds; after each battle the hero's next
# levels are bought on the preparation screen (the console clicks its upgrade button) while the coins
# pay for them. Prints one line per battle (level, result, waves, coins credited, coins held) and the
# count for each hero (default heroes 0-3). RINGFALL_BUILD picks the build folder (default build);
# LIMIT caps the battles of a hero (default 80).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RINGFALL_BUILD:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
game="$build/ringfall"
heroes="${*:-0 1 2 3}"
limit="${LIMIT:-80}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

top_of() {
  python3 -c "import json,sys; print(len(json.load(open('$root/assets/tables/zh/hero.json'))[int(sys.argv[1])]['update_item']) - 1)" "$1"
}
saved() {  # FIELD of the save: coins or the hero's level
  "$game" save dump --data-dir "$1" | python3 -c "
import json,sys
p = json.load(sys.stdin)['playerdata']
print(p['glod_coin'] if sys.argv[1] == 'coins' else dict((int(k), v) for k, v in p['hero_level'].items()).get(int(sys.argv[2]), 0))" "$2" "$3"
}

for h in $heroes; do
  d="$work/hero_$h"
  mkdir -p "$d"
  top=$(top_of "$h")
  # The hero is chosen (and hero 3 unlocked) by the first battle; the upgrades are bought by hand.
  cat >"$work/buy_$h.txt" <<SCRIPT
scene main_menu
frames 2
click Canvas/main_menu/tabs/hero_tab
click Canvas/hero_panel/hero_button
click Canvas/zhanbei_ui/select_item_transform/$h
SCRIPT
  for _ in $(seq 1 "$top"); do echo "click Canvas/zhanbei_ui/upgrade_plane/upgrade_button" >>"$work/buy_$h.txt"; done
  battles=0
  for s in $(seq 1 "$limit"); do
    line=$("$game" --headless --autoplay --mode defense --hero "$h" --map 0 --waves 20 --runs 1 --seed "$s" \
      --data-dir "$d" 2>/dev/null | head -1 || true)
    battles=$s
    "$game" --headless --script "$work/buy_$h.txt" --data-dir "$d" --defense-open >/dev/null 2>&1 || true
    level=$(saved "$d" level "$h")
    echo "$line" | python3 -c "
import json,sys
j = json.loads(sys.stdin.read())
print(f\"hero $h battle $s: level {j['hero_level']} {j['result']:>7} waves {j['waves_cleared']:>2} coins +{j['coins_credited']:<4} -> level $level, $(saved "$d" coins "$h") coins held\")"
    [ "$level" -ge "$top" ] && break
  done
  echo "hero $h: top level $top after $battles battles"
done
