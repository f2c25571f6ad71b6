#!/usr/bin/env bash
# Attack: the automation console. Enters a survival run, finds every object of the run that has
# behaviours, and for every number or switch among their public fields runs a session that sets it to
# NaN, inf, -inf, 1e308, -1e308, 2147483647, -2147483648, -1 or 1e9 and plays 300 steps on. Then
# sends console lines with invalid UTF-8 (in the command, a path, a value), each followed by a line
# that must still be answered. A try survives when the game ends by itself without a signal, an
# abort, a hang or a sanitizer report; the figures also say how many values the console refused.
#
#   bench/attack/console.sh
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "console.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" console "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}"
