#!/bin/sh
# Builds the release binary (profile-guided, see VORN_PGO), makes the
# benchmark inputs once, and prints median wall time and peak memory for
# every layout against the time of `cat` copying the output to a file on
# the same disk, each ratio against its target. The rows of one table are
# measured side by side: every repetition runs cat, the old binary (if
# given) and the new one in turn, and a layout's row the default too, so
# that a busy machine slows all that a ratio compares alike.
#   bench/run.sh     BENCH_REPS=5 runs per row
#                    BENCH_OLD=path/to/vorn adds the old binary's column
#                    BENCH_PGO=0 measures the plain one-stage build
#                    BENCH_10M_ALL=1 also measures every layout on 10M dots
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"
reps=${BENCH_REPS:-5}
old=${BENCH_OLD:-}
pgo=ON
[ "${BENCH_PGO:-1}" = 0 ] && pgo=OFF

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
if [ -n "$old" ] && [ ! -x "$old" ]; then
    echo "bench/run.sh: BENCH_OLD=$old is not an executable" >&2
    exit 1
fi
have_script=yes
command -v script >/dev/null 2>&1 || have_script=no

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_PGO=$pgo >/dev/null
cmake --build "$build" -j4 --target vorn >/dev/null
new="$build/vorn"

c++ -std=c++20 -O2 "$root/bench/make_dots.cpp" -o "$build/make_dots"
data="$build/data"
mkdir -p "$data"
make_input() {  # dots clusters file; made anew when the generator changed
    if [ ! -s "$3" ] || [ "$root/bench/make_dots.cpp" -nt "$3" ]; then
        "$build/make_dots" "$1" "$2" >"$3.part"
        mv "$3.part" "$3"
    fi
}
make_input 1000000 1000 "$data/dots-1m.vrn"
make_input 10000000 10000 "$data/dots-10m.vrn"

out="$data/out.inc"
copy="$data/copy.inc"
now_ns() { date +%s%N; }
skip_old=no  # yes for rows the old binary may not know

# One timed run of a command that writes the file $1 (removed first, so
# that every run writes a new file as cat does); appends "microseconds
# KiB" to the stats file $2.
timed() {
    fresh=$1
    stats=$2
    shift 2
    rm -f "$fresh"
    t0=$(now_ns)
    /usr/bin/time -f %M -o "$data/rss" "$@" >/dev/null
    t1=$(now_ns)
    echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 "$data/rss")" >>"$stats"
}

# Median seconds and largest KiB of a stats file.
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }'; }
peak() { awk 'BEGIN { m = 0 } $2 > m { m = $2 } END { print m }' "$1"; }

# Measures one row: the new binary, and the old one if given, on an input
# with the layout's words, alternating; with "cat" first, also cat of the
# new output, with "default" the new binary's default layout in turn.
# Sets t_new, m_new, t_old, m_old (and t_cat, m_cat or t_base).
measure_row() {  # cat|default|- input words...
    with=$1
    input=$2
    shift 2
    : >"$data/s.new"
    : >"$data/s.old"
    : >"$data/s.cat"
    : >"$data/s.base"
    i=0
    while [ "$i" -lt "$reps" ]; do
        timed "$out" "$data/s.new" "$new" i "$input" o "$out" qt "$@"
        if [ "$with" = cat ]; then
            timed "$copy" "$data/s.cat" sh -c 'cat "$1" >"$2"' sh "$out" "$copy"
        fi
        if [ "$with" = default ]; then
            timed "$out" "$data/s.base" "$new" i "$input" o "$out" qt
        fi
        if [ -n "$old" ] && [ "$skip_old" = no ]; then
            timed "$out" "$data/s.old" "$old" i "$input" o "$out" qt "$@"
        fi
        i=$((i + 1))
    done
    t_new=$(median "$data/s.new")
    m_new=$(peak "$data/s.new")
    t_old=""
    if [ -n "$old" ] && [ "$skip_old" = no ]; then
        t_old=$(median "$data/s.old")
        m_old=$(peak "$data/s.old")
    fi
    if [ "$with" = cat ]; then
        t_cat=$(median "$data/s.cat")
        m_cat=$(peak "$data/s.cat")
    fi
    [ "$with" = default ] && t_base=$(median "$data/s.base")
    return 0
}

ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
verdict() { awk "BEGIN { print ($1 <= $2) ? \"ok\" : \"MISSED\" }"; }
mib() { awk "BEGIN { printf \"%.1f\", $1 / 1024 }"; }

header() {
    if [ -n "$old" ]; then
        printf '%-22s %9s %9s %9s %10s   %s\n' "$1" "new" "peak" "old" "new/old" "ratio (target)"
    else
        printf '%-22s %9s %9s   %s\n' "$1" "new" "peak" "ratio (target)"
    fi
}
row() {  # label, seconds, KiB, ratio text [, old seconds]
    if [ -n "$old" ]; then
        if [ -n "${5:-}" ]; then
            printf '%-22s %8ss %6s MiB %8ss %9sx   %s\n' "$1" "$2" "$(mib "$3")" "$5" "$(ratio "$2" "$5")" "$4"
        else
            printf '%-22s %8ss %6s MiB %9s %10s   %s\n' "$1" "$2" "$(mib "$3")" "" "" "$4"
        fi
    else
        printf '%-22s %8ss %6s MiB   %s\n' "$1" "$2" "$(mib "$3")" "$4"
    fi
}

echo "VORN benchmark: $reps runs per row, median wall time, peak resident memory; PGO build: $pgo"
echo "inputs: 1M dots / 1000 clusters ($(wc -c <"$data/dots-1m.vrn") bytes), 10M dots / 10000 clusters ($(wc -c <"$data/dots-10m.vrn") bytes)"
[ -n "$old" ] && echo "old binary: $old"
echo

measure_row cat "$data/dots-1m.vrn"
t_default=$t_new
t_default_old=${t_old:-}
size_1m=$(wc -c <"$out")
header "1M dots"
row "cat (${size_1m} B)" "$t_cat" "$m_cat" ""
r=$(ratio "$t_default" "$t_cat")
text="$r x cat (<= 5) $(verdict "$r" 5)"
[ -n "$old" ] && text="$text; old $(ratio "$t_default_old" "$t_cat") x cat"
row "default" "$t_default" "$m_new" "$text" "$t_default_old"

for layout in "p" "v n Thing" "so" "co" "g" "m" "b"; do
    # shellcheck disable=SC2086
    measure_row default "$data/dots-1m.vrn" $layout
    r=$(ratio "$t_new" "$t_base")
    row "$layout" "$t_new" "$m_new" "$r x default (<= 1.3) $(verdict "$r" 1.3)" "${t_old:-}"
done

# The glTF target writes far more bytes than scene text: beside the default
# layout, each row says how far it is from cat copying a file of its size.
skip_old=yes
for layout in "glb" "glb gi" "glb m g" "glb gs 12"; do
    # shellcheck disable=SC2086
    measure_row cat "$data/dots-1m.vrn" $layout
    size_glb=$(wc -c <"$out")
    row "$layout" "$t_new" "$m_new" "$(ratio "$t_new" "$t_default") x default; $(ratio "$t_new" "$t_cat") x cat of its $size_glb bytes" "${t_old:-}"
done
skip_old=no

if [ "$have_script" = yes ]; then
    # The progress display, drawn on a pseudo-terminal, against qt runs
    # taken in turn with it.
    : >"$data/s.tty"
    : >"$data/s.qt"
    i=0
    while [ "$i" -lt "$reps" ]; do
        timed "$out" "$data/s.tty" script -qec "$new i $data/dots-1m.vrn o $out" /dev/null
        timed "$out" "$data/s.qt" "$new" i "$data/dots-1m.vrn" o "$out" qt
        i=$((i + 1))
    done
    t_tty=$(median "$data/s.tty")
    r=$(ratio "$t_tty" "$(median "$data/s.qt")")
    row "default, on a terminal" "$t_tty" "$(peak "$data/s.tty")" "$r x qt (<= 1.10) $(verdict "$r" 1.1)"
else
    echo "(script from util-linux is missing: the terminal row is skipped)"
fi

echo
header "10M dots"
measure_row cat "$data/dots-10m.vrn"
size_10m=$(wc -c <"$out")
row "cat (${size_10m} B)" "$t_cat" "$m_cat" ""
r=$(ratio "$t_new" "$t_default")
text="$r x 1M (<= 11) $(verdict "$r" 11); memory (<= 16 MiB) $(verdict "$m_new" 16384)"
row "default" "$t_new" "$m_new" "$text" "${t_old:-}"
if [ "${BENCH_10M_ALL:-0}" = 1 ]; then
    for layout in "p" "v n Thing" "so" "co" "g" "m" "b"; do
        # shellcheck disable=SC2086
        measure_row - "$data/dots-10m.vrn" $layout
        row "$layout" "$t_new" "$m_new" "memory (<= 16 MiB) $(verdict "$m_new" 16384)" "${t_old:-}"
    done
fi
rm -f "$out" "$copy" "$data"/s.* "$data/rss"
