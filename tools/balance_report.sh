#!/usr/bin/env bash
# Balance report: RUNS autoplay runs (default 10) for each character 0-2 and weapon 0-12 on map M
# (default 0), in parallel; prints win rate and mean game time per pair, then each character's best
# weapon. RINGFALL_BUILD picks the build folder (default build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
map="${2:-0}"
build="${RINGFALL_BUILD:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for c in 0 1 2; do for w in $(seq 0 12); do echo "$c $w"; done; done |
  xargs -P "$(nproc)" -n 2 sh -c "d=\$(mktemp -d); '$build/ringfall' --headless --autoplay --runs $runs --seed 1 --character \$0 --weapon \$1 --map $map --data-dir \$d > '$out/'\$0_\$1.jsonl 2>/dev/null || true; rm -rf \$d"
python3 - "$out" "$runs" <<'PY'
import json, os, sys
d, runs = sys.argv[1], int(sys.argv[2])
print(f"{'character':>9} {'weapon':>6} {'wins':>7} {'mean_time':>9} {'mean_level':>10}")
best = {}
for c in range(3):
    for w in range(13):
        rows = [json.loads(l) for l in open(os.path.join(d, f"{c}_{w}.jsonl")) if '"seed"' in l]
        wins = sum(r["result"] == "victory" for r in rows)
        t = sum(r["game_time"] for r in rows) / max(1, len(rows))
        lv = sum(r["level"] for r in rows) / max(1, len(rows))
        print(f"{c:>9} {w:>6} {wins:>3}/{len(rows):<3} {t:>9.1f} {lv:>10.1f}")
        key = (wins, t)
        if c not in best or key > best[c][0]:
            best[c] = (key, w)
for c in range(3):
    print(f"best weapon of character {c}: {best[c][1]}")
PY
