#!/usr/bin/env bash
# Attack: hostile files. Puts each of these in place of settings.json, history.json and every table
# (a copy of the assets folder): nested 200000 levels deep, past its size cap, a link to a good copy
# elsewhere, a link to /dev/zero, a named pipe, 1e308 in a whole number. Each is started in the console
# (the history, settings and draw tabs, a survival run) and in autoplay. A try survives when the game
# ends by itself without a signal, an abort, a hang or a sanitizer report; `kept_aside` counts the
# settings and histories moved aside, `refused_cleanly` the tables that stop the start with one line.
#
#   bench/attack/files.sh
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "files.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" files "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}"
