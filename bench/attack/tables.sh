#!/usr/bin/env bash
# Attack: absurd table values. For every number of every row of the survival tables, writes 0, -1,
# 2147483647, -2147483648, 1e308, 1e-30 and 0.5 in its place (one value at a time, in a copied assets
# folder) and plays one autoplay run on it (invulnerable, so that a run lasts). A try survives when
# the game ends by itself without a signal, an abort, a hang or a sanitizer report (use a sanitizer
# build for the overflows: RINGFALL_ATTACK_BUILD=build-asan); a value the game refuses at start
# exits 2 with one line naming the table, the row and the field.
#
#   bench/attack/tables.sh [ROWS]     ROWS: rows per table to attack (default 2: the first and the last)
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "tables.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" tables "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}" "${1:-2}"
