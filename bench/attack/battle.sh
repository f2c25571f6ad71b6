#!/usr/bin/env bash
# Attack: the battle's values. Finds the objects of the defense battle and of the damage-test room
# (the manager, hero, soldiers, enemies, base, build spots, weapons, their colliders), and for every
# number and switch among their fields runs a session that sets it to NaN, inf, -inf, 1e308, -1e308,
# 2147483647, -2147483648, -1 or 1e9, plays 300 steps, leaves by the return button and saves. A try
# survives as above; it is lost when the coins saved on leaving are fewer than before the battle.
#
#   bench/attack/battle.sh
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "battle.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" battle "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}"
