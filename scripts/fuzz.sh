#!/usr/bin/env bash
# Builds the libFuzzer targets (in the checking build of scripts/setup.sh) and runs each for N seconds
# (default 30) on the kept corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
source "$root/scripts/setup.sh"
targets=(fuzz_save_decoder fuzz_table_parser fuzz_ui_text)
configure_check_build
# Only the fuzz targets and the libraries they read with (./test has built them already).
cmake --build "$check_dir" -j "$(nproc)" --target "${targets[@]}" >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
for t in save_decoder table_parser ui_text; do
  case "$t" in save_decoder) corpus="$root/tools/fuzz/corpus/save" ;; table_parser) corpus="$root/tools/fuzz/corpus/table" ;;
    *) corpus="$root/tools/fuzz/corpus/ui_text" ;; esac
  mkdir -p "$work/$t"
  # New inputs go to a scratch folder; the kept corpus is only read.
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$check_dir/tools/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=2048 -print_final_stats=0 "$work/$t" "$corpus" > "$work/$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; fi
done
for t in save_decoder table_parser ui_text; do
  echo "fuzz_$t: $(grep -E '^Done|runs in' "$work/$t.log" | tail -1)" >&2
  if grep -qE 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' "$work/$t.log"; then
    cat "$work/$t.log" >&2; status=1
  fi
done
exit $status
