#!/usr/bin/env bash
# Attack: the clock (needs Debian's faketime). Starts the game again and again on one data folder under
# system clocks before 1970, past 2262-04-11 (where the system clock's nanoseconds end), at year 9999
# and at ordinary times in between, pressing the free draw three times each start. A try survives as
# above; it is lost when a free draw is given at a clock out of range, or the next start refuses the
# time the game kept.
#
#   bench/attack/clock.sh
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "clock.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" clock "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}"
