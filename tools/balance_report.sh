#!/usr/bin/env bash
# Balance report.
#   tools/balance_report.sh [RUNS] [MAP] [--difficulty T]
#       survival: RUNS autoplay runs (default 10) for each character 0-2 and weapon 0-12 on maps 0 and 1
#       (MAP: that map alone), on difficulty tier T (0 to 5, default 0), in parallel; prints wins, mean
#       game time, level and coins per character, weapon and map, then each character's best weapon on
#       each map. JOBS=n limits the parallel runs.
#   tools/balance_report.sh --mode defense [--hero H] [--hero-level L] [--map M] [--waves N] [--runs K] [--seed S]
#       defense: K battles (default 10, seeds S to S+K-1, S default 1) of up to N waves (default 20) for
#       hero H (default: each of 0-3) at level L (default 0; "top" for each hero's top level) on battle
#       map M (default 0), in parallel; prints how the battles ended, the waves cleared and the coins
#       credited per hero. JOBS=n limits the parallel battles.
# RINGFALL_BUILD picks the build folder (default build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RINGFALL_BUILD:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

if [ "${1:-}" = "--mode" ]; then
  mode="${2:-}"
  shift 2
  if [ "$mode" != "defense" ]; then echo "balance_report: --mode takes defense (survival is the default)" >&2; exit 2; fi
  heroes="0 1 2 3"; waves=20; runs=10; seed=1; level=0; map=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --hero) heroes="$2"; shift 2 ;;
      --hero-level) level="$2"; shift 2 ;;
      --map) map="$2"; shift 2 ;;
      --waves) waves="$2"; shift 2 ;;
      --runs) runs="$2"; shift 2 ;;
      --seed) seed="$2"; shift 2 ;;
      *) echo "balance_report: unknown option $1" >&2; exit 2 ;;
    esac
  done
  # Each hero's top level is the last index of its upgrade texts in the hero table.
  level_of() {
    if [ "$level" = "top" ]; then
      python3 -c "import json,sys; h=json.load(open('$root/assets/tables/zh/hero.json')); print(len(h[int(sys.argv[1])]['update_item']) - 1)" "$1"
    else echo "$level"; fi
  }
  # One job per battle, so the battles of a hero run side by side.
  for h in $heroes; do l=$(level_of "$h"); for i in $(seq 0 $((runs - 1))); do echo "$h $((seed + i)) $l"; done; done |
    xargs -P "${JOBS:-$(nproc)}" -n 3 sh -c "d=\$(mktemp -d); '$build/ringfall' --headless --autoplay --mode defense --hero \$0 --hero-level \$2 --map $map --waves $waves --runs 1 --seed \$1 --data-dir \$d > '$out/'\$0_\$1.jsonl 2>/dev/null; rm -rf \$d; true"
  python3 - "$out" "$heroes" "$waves" "$map" <<'PY'
import glob, json, os, sys
d, heroes, waves, map_id = sys.argv[1], sys.argv[2].split(), int(sys.argv[3]), sys.argv[4]
print(f"map {map_id}, up to {waves} waves")
print(f"{'hero':>4} {'level':>5} {'battles':>7} {'victory':>7} {'left':>5} {'retreat':>7} {'defeat':>6} {'other':>5} "
      f"{'waves_cleared':>13} {'min':>4} {'max':>4} {'coins':>6}")
for h in heroes:
    rows = []
    for f in sorted(glob.glob(os.path.join(d, f"{h}_*.jsonl"))):
        rows += [json.loads(l) for l in open(f) if '"seed"' in l]
    n = len(rows)
    count = lambda k: sum(r["result"] == k for r in rows)
    bad = sum(r["result"] not in ("victory", "left", "retreat", "defeat") or r["invariants"] != "ok" for r in rows)
    cleared = [r["waves_cleared"] for r in rows] or [0]
    coins = sum(r["coins_credited"] for r in rows) / max(1, n)
    level = rows[0]["hero_level"] if rows else "?"
    print(f"{h:>4} {level:>5} {n:>7} {count('victory'):>7} {count('left'):>5} {count('retreat'):>7} {count('defeat'):>6} "
          f"{bad:>5} {sum(cleared) / max(1, n):>13.1f} {min(cleared):>4} {max(cleared):>4} {coins:>6.1f}")
PY
  exit 0
fi

runs=10; maps="0 1"; tier=0; positional=0
while [ $# -gt 0 ]; do
  case "$1" in
    --difficulty) tier="${2:-}"; shift 2 ;;
    --runs) runs="${2:-}"; shift 2 ;;
    --map) maps="${2:-}"; shift 2 ;;
    -*) echo "balance_report: unknown option $1" >&2; exit 2 ;;
    *) if [ "$positional" -eq 0 ]; then runs="$1"; else maps="$1"; fi; positional=$((positional + 1)); shift ;;
  esac
done
case "$tier" in [0-5]) ;; *) echo "balance_report: --difficulty takes a tier 0 to 5, not '$tier'" >&2; exit 2 ;; esac
for m in $maps; do for c in 0 1 2; do for w in $(seq 0 12); do echo "$m $c $w"; done; done; done |
  xargs -P "${JOBS:-$(nproc)}" -n 3 sh -c "d=\$(mktemp -d); '$build/ringfall' --headless --autoplay --runs $runs --seed 1 --map \$0 --character \$1 --weapon \$2 --difficulty $tier --data-dir \$d > '$out/'\$0_\$1_\$2.jsonl 2>/dev/null || true; rm -rf \$d"
python3 - "$out" "$runs" "$maps" "$tier" <<'PY'
import json, os, sys
d, runs, maps, tier = sys.argv[1], int(sys.argv[2]), [int(m) for m in sys.argv[3].split()], int(sys.argv[4])
print(f"difficulty tier {tier}, {runs} runs a row")
print(f"{'character':>9} {'weapon':>6} {'map':>3} {'wins':>7} {'mean_time':>9} {'mean_level':>10} {'mean_coins':>10}")
best = {}
for c in range(3):
    for w in range(13):
        for m in maps:
            rows = [json.loads(l) for l in open(os.path.join(d, f"{m}_{c}_{w}.jsonl")) if '"seed"' in l]
            n = max(1, len(rows))
            wins = sum(r["result"] == "victory" for r in rows)
            t = sum(r["game_time"] for r in rows) / n
            lv = sum(r["level"] for r in rows) / n
            coins = sum(r["coins_granted"] for r in rows) / n
            print(f"{c:>9} {w:>6} {m:>3} {wins:>3}/{len(rows):<3} {t:>9.1f} {lv:>10.1f} {coins:>10.1f}")
            key = (wins, t)
            if (c, m) not in best or key > best[(c, m)][0]:
                best[(c, m)] = (key, w)
for m in maps:
    for c in range(3):
        print(f"best weapon of character {c} on map {m}: {best[(c, m)][1]}")
PY
