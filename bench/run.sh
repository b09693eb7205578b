#!/bin/sh
# Builds the release binary, makes the benchmark inputs once, and prints
# median wall time and peak memory for every layout against the time of
# `cat` copying a file of the output's size.
#   bench/run.sh            (BENCH_REPS=5 runs per row; BENCH_10M_ALL=1
#                            also measures every layout on 10M dots)
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"
reps=${BENCH_REPS:-5}

missing=""
for tool in cmake c++ awk sort; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ ! -x /usr/bin/time ] || ! /usr/bin/time -f %M true >/dev/null 2>&1; then
    missing="$missing GNU-time(Debian package: time)"
fi
if [ -n "$missing" ]; then
    echo "bench/run.sh: missing:$missing" >&2
    echo "install them (Debian: apt-get install cmake g++ gawk time) and run again" >&2
    exit 1
fi
have_script=yes
command -v script >/dev/null 2>&1 || have_script=no

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target vorn >/dev/null
vorn="$build/vorn"

c++ -std=c++20 -O2 "$root/bench/make_dots.cpp" -o "$build/make_dots"
data="$build/data"
mkdir -p "$data"
make_input() {  # dots clusters file
    if [ ! -s "$3" ]; then
        "$build/make_dots" "$1" "$2" >"$3.part"
        mv "$3.part" "$3"
    fi
}
make_input 1000000 1000 "$data/dots-1m.vrn"
make_input 10000000 10000 "$data/dots-10m.vrn"

out="$data/out.inc"
copy="$data/copy.inc"
stats="$data/stats"

now_ns() { date +%s%N; }

# Runs the command $reps times, each time after removing the file it
# writes ($fresh), so that every run writes a new file as cat does; sets
# med (seconds) and peak (KiB, the largest of the runs).
measure() {
    : >"$stats"
    i=0
    while [ "$i" -lt "$reps" ]; do
        rm -f "$fresh"
        t0=$(now_ns)
        /usr/bin/time -f %M -o "$data/rss" "$@"
        t1=$(now_ns)
        echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 "$data/rss")" >>"$stats"
        i=$((i + 1))
    done
    med=$(sort -n "$stats" | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }')
    peak=$(awk 'BEGIN { m = 0 } $2 > m { m = $2 } END { print m }' "$stats")
}

run_vorn() {  # input, then the layout's words
    input=$1
    shift
    fresh=$out
    measure "$vorn" i "$input" o "$out" qt "$@" >/dev/null
}

copy_output() {
    fresh=$copy
    measure sh -c 'cat "$1" >"$2"' sh "$out" "$copy"
}

row() {  # label, seconds, KiB, ratio text
    printf '%-24s %9s s %9.1f MiB   %s\n' "$1" "$2" "$(awk "BEGIN { print $3 / 1024 }")" "$4"
}
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
verdict() { awk "BEGIN { print ($1 <= $2) ? \"ok\" : \"MISSED\" }"; }

echo "VORN benchmark: $reps runs per row, median wall time, peak resident memory"
echo "inputs: 1M dots / 1000 clusters ($(wc -c <"$data/dots-1m.vrn") bytes), 10M dots / 10000 clusters ($(wc -c <"$data/dots-10m.vrn") bytes)"
echo

run_vorn "$data/dots-1m.vrn"
t_default=$med
m_default=$peak
size_1m=$(wc -c <"$out")
copy_output
t_cat=$med
m_cat=$peak

printf '%-24s %11s %13s   %s\n' "1M dots" "wall" "peak" "ratio (target)"
row "cat (${size_1m} bytes)" "$t_cat" "$m_cat" ""
r=$(ratio "$t_default" "$t_cat")
row "default" "$t_default" "$m_default" "$r x cat (<= 3) $(verdict "$r" 3)"

for layout in "p" "v n Thing" "so" "co" "g" "m" "b"; do
    # shellcheck disable=SC2086
    run_vorn "$data/dots-1m.vrn" $layout
    r=$(ratio "$med" "$t_default")
    case $layout in
        p | "v n Thing" | g | m) target="(<= 1.3) $(verdict "$r" 1.3)" ;;
        *) target="" ;;
    esac
    row "$layout" "$med" "$peak" "$r x default $target"
done

# The glTF target writes far more bytes than scene text: beside the default
# layout, each row says how far it is from cat copying a file of its size.
for layout in "glb" "glb gi" "glb m g" "glb gs 12"; do
    # shellcheck disable=SC2086
    run_vorn "$data/dots-1m.vrn" $layout
    t_glb=$med
    m_glb=$peak
    size_glb=$(wc -c <"$out")
    copy_output
    row "$layout" "$t_glb" "$m_glb" "$(ratio "$t_glb" "$t_default") x default; $(ratio "$t_glb" "$med") x cat of its $size_glb bytes"
done

if [ "$have_script" = yes ]; then
    # The progress display, drawn on a pseudo-terminal, against qt.
    fresh=$out
    measure script -qec "$vorn i $data/dots-1m.vrn o $out" /dev/null >/dev/null
    r=$(ratio "$med" "$t_default")
    row "default, on a terminal" "$med" "$peak" "$r x qt (<= 1.10) $(verdict "$r" 1.1)"
else
    echo "(script from util-linux is missing: the terminal row is skipped)"
fi

echo
printf '%-24s %11s %13s   %s\n' "10M dots" "wall" "peak" "ratio (target)"
run_vorn "$data/dots-10m.vrn"
t_default10=$med
m_default10=$peak
size_10m=$(wc -c <"$out")
copy_output
row "cat (${size_10m} bytes)" "$med" "$peak" ""
r=$(ratio "$t_default10" "$t_default")
mem=$(verdict "$m_default10" 16384)
row "default" "$t_default10" "$m_default10" "$r x 1M (<= 11) $(verdict "$r" 11); memory (<= 16 MiB) $mem"
if [ "${BENCH_10M_ALL:-0}" = 1 ]; then
    for layout in "p" "v n Thing" "so" "co" "g" "m" "b"; do
        # shellcheck disable=SC2086
        run_vorn "$data/dots-10m.vrn" $layout
        row "$layout" "$med" "$peak" "memory (<= 16 MiB) $(verdict "$peak" 16384)"
    done
fi
rm -f "$out" "$copy" "$stats" "$data/rss"
