#!/bin/sh
# The glb rows side by side, quicker than the whole table: an old and a new
# binary at j 1 and j 8 on the bench's 1M-dot input, and cat copying the
# output to a file on the same disk, each repetition running all five in
# turn so that a busy machine slows them alike. Prints the median seconds,
# the spread (fastest to slowest, percent of the median) and the ratios.
#   bench/glb_pair.sh OLD NEW [words...]   BENCH_REPS=5 runs of each
set -eu
[ $# -ge 2 ] || { echo "usage: bench/glb_pair.sh OLD NEW [words...]" >&2; exit 2; }
old=$1
new=$2
shift 2
cd "$(dirname "$0")/.."
reps=${BENCH_REPS:-5}
data=build-bench/data
mkdir -p "$data"
c++ -std=c++20 -O2 bench/make_dots.cpp -o build-bench/make_dots
input=$data/dots-1m.vrn
if [ ! -s "$input" ] || [ bench/make_dots.cpp -nt "$input" ]; then
    build-bench/make_dots 1000000 1000 >"$input.part"
    mv "$input.part" "$input"
fi
out=$data/pair.glb
copy=$data/pair-copy.glb
now_ns() { date +%s%N; }
timed() {  # stats fresh command...
    stats=$1
    fresh=$2
    shift 2
    rm -f "$fresh"
    t0=$(now_ns)
    "$@" >/dev/null
    t1=$(now_ns)
    echo $(((t1 - t0) / 1000)) >>"$stats"
}
for run in old1 new1 old8 new8 cat; do : >"$data/p.$run"; done
i=0
while [ "$i" -lt "$reps" ]; do
    for j in 1 8; do
        timed "$data/p.old$j" "$out" "$old" i "$input" o "$out" qt glb j $j "$@"
        timed "$data/p.new$j" "$out" "$new" i "$input" o "$out" qt glb j $j "$@"
    done
    timed "$data/p.cat" "$copy" sh -c 'cat "$1" >"$2"' sh "$out" "$copy"
    i=$((i + 1))
done
rm -f "$copy"
med() { sort -n "$data/p.$1" | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }'; }
spread() { sort -n "$data/p.$1" | awk '{ t[NR] = $1 } END { printf "%.0f", 100 * (t[NR] - t[1]) / t[int((NR + 1) / 2)] }'; }
echo "glb $*, $(wc -c <"$out") bytes, $reps runs each; $(uptime | sed 's/.*load/load/')"
for run in old1 new1 old8 new8 cat; do
    printf '%-5s %7s s  spread %3s%%  %5s x cat\n' "$run" "$(med $run)" "$(spread $run)" \
        "$(awk "BEGIN { printf \"%.2f\", $(med $run) / $(med cat) }")"
done
