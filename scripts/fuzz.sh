#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzzing build for a fixed time, each from the seeds in
# tests/fuzz/corpus/<name>/ plus what earlier runs added in the build tree's corpus. Fails on the
# first finding (crash, sanitizer report, broken property, leak, time-out or memory limit); the input
# is kept as <build>/findings/<name>-crash-... and the command to replay it is printed.
# Usage: fuzz.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/findings" "$build/run"
status=0
for program in "$build"/fuzz_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  target=${name#fuzz_}
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$target" ] && seeds+=("$root/tests/fuzz/corpus/$target")
  dict=()
  [ -f "$root/tests/fuzz/$target.dict" ] && dict+=("-dict=$root/tests/fuzz/$target.dict")
  echo "== $name: ${seconds}s"
  # Run in a folder of its own: nothing the program might write lands in the source tree.
  if ! (cd "$build/run" && "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
          -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
          "${dict[@]}" "$corpus" "${seeds[@]}" > "$build/run/$target.log" 2>&1); then
    echo "FAIL $name: a finding; see $build/run/$target.log"
    grep -E "ERROR|runtime error|FUZZ PROPERTY|SUMMARY|Test unit written|deadly signal|fuzz target exited" "$build/run/$target.log" | head -20 || true
    finding=$(ls -t "$build/findings/$target-"* 2>/dev/null | head -1 || true)
    [ -n "$finding" ] && echo "  replay: $program $finding"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/run/$target.log" | tr '\n' ' '
    echo
  fi
done
exit $status
