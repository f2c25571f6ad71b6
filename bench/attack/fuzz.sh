#!/usr/bin/env bash
# Attack: a console fuzz of the defense battle and the damage-test room. 20 sessions of 1000
# random console lines each (20000 in all, seeded, so a run repeats): scene loads, clicks on every
# button of the battle screen, the soldier panel, the talent cards, the build spots and the skills,
# the ways out, absurd and ordinary values set into the fields of the battle's objects, steps,
# frames, aiming, firing, keys, dumps and saves. Meant for the sanitizer build
# (RINGFALL_ATTACK_BUILD=build-asan). A session survives when it ends by itself, answers every
# line, and shows no signal, abort or sanitizer report.
#
#   bench/attack/fuzz.sh
# Environment: RINGFALL_ATTACK_BUILD (build folder, default build), RINGFALL_ATTACK_JOBS (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$root/${RINGFALL_ATTACK_BUILD:-build}/ringfall"
[ -x "$binary" ] || { echo "fuzz.sh: no $binary (build first)" >&2; exit 2; }
python3 "$root/bench/attack/attack.py" fuzz "$binary" "$root/assets" "${RINGFALL_ATTACK_JOBS:-4}"
