#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS seconds (default 20),
# side by side, starting from the seed corpus. New inputs go to a working
# corpus in the build folder, never into fuzz/corpus. Fails when a target
# finds a crash, a leak, a hang or a broken check; the input that shows
# it is left in BUILD_DIR/artifacts/.
# Usage: fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
out="${2:-$root/build-fuzz}"
"$root/fuzz/build.sh" "$out"
mkdir -p "$out/artifacts"

pids=()
for target in fuzz_reader fuzz_convert fuzz_glb fuzz_chunks; do
    mkdir -p "$out/work/$target"
    dict=()
    if [ -f "$root/fuzz/$target.dict" ]; then dict=(-dict="$root/fuzz/$target.dict"); fi
    "$out/$target" "$out/work/$target" "$root/fuzz/corpus/$target" "${dict[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$out/artifacts/$target-" -print_final_stats=1 \
        >"$out/$target.log" 2>&1 &
    pids+=($!)
done
status=0
i=0
for target in fuzz_reader fuzz_convert fuzz_glb fuzz_chunks; do
    if wait "${pids[$i]}"; then
        echo "$target: $(grep -a -E '^stat::number_of_executed_units' "$out/$target.log" | awk '{print $2}') runs in ${seconds}s, no finding"
    else
        status=1
        echo "$target: FINDING (see $out/$target.log and $out/artifacts/)"
        tail -40 "$out/$target.log"
    fi
    i=$((i + 1))
done
exit "$status"
