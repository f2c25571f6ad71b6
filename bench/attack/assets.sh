#!/usr/bin/env bash
# Attack: damaged assets. Copies the assets folder, damages one file at a time (removed, cut in half,
# emptied, a folder in its place, a bad UTF-8 byte in front), and starts the game on the copy
# (RINGFALL_ASSETS_DIR) in every mode: the window (on SDL's offscreen driver), autoplay, the console
# and a screenshot. Also removes each survival table while a console session runs, just before the
# run starts. A try survives when the game ends by itself without a signal, an abort or a sanitizer
# report; it is refused cleanly when it exits 2 with one line naming the file.
#
#   bench/attack/assets.sh            uses build/ringfall
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "assets.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" assets "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}"
