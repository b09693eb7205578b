#!/bin/sh
# Builds the release binary (profile-guided, see VORN_PGO), makes the
# benchmark inputs once, and prints median wall time and peak memory for
# the default layout and every layout at j 1, 2, 4 and 8 threads, each
# ratio against its target: the default against `cat` copying the output
# to a file on the same disk, a layout at j 1 against the default at j 1,
# a layout on more threads against itself at j 1 and against cat of its
# own output, and j 1 against the old binary (which knows no j and runs
# without it). 10M dots run at j 1, j 8 and without j, the glb and
# terminal rows without j (the plain glb also at j 1 and j 8).
# Every row is measured side by side: each repetition runs all that a
# table section compares in turn (every thread count, cat, the old
# binary, the default), so that a busy machine slows them alike.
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
scene_out=$out  # the default layout's, beside another target's $out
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

# One timed run of the current section: $input with the layout's $words.
#   cat      cat copies the last output written to a file on the same disk
#   old      the old binary, without j
#   new      the new binary on the default threads; newN on j N
#   def      the new binary's default layout on the default threads; defN on j N
run_one() {
    # shellcheck disable=SC2086
    case $1 in
    cat) timed "$copy" "$data/s.cat" sh -c 'cat "$1" >"$2"' sh "$out" "$copy" ;;
    old) timed "$out" "$data/s.old" "$old" i "$input" o "$out" qt $words ;;
    new) timed "$out" "$data/s.new" "$new" i "$input" o "$out" qt $words ;;
    new*) timed "$out" "$data/s.$1" "$new" i "$input" o "$out" qt j "${1#new}" $words ;;
    def) timed "$scene_out" "$data/s.def" "$new" i "$input" o "$scene_out" qt ;;
    def*) timed "$scene_out" "$data/s.$1" "$new" i "$input" o "$scene_out" qt j "${1#def}" ;;
    esac
}

# Measures a section: every repetition runs the given runs in turn (old
# only when given and the layout is one it knows). Sets has_old.
measure() {  # input words runs...
    input=$1
    words=$2
    shift 2
    has_old=no
    [ -n "$old" ] && [ "$skip_old" = no ] && has_old=yes
    for run in "$@"; do
        : >"$data/s.$run"
    done
    i=0
    while [ "$i" -lt "$reps" ]; do
        for run in "$@"; do
            [ "$run" = old ] && [ "$has_old" = no ] && continue
            run_one "$run"
        done
        i=$((i + 1))
    done
    return 0
}

# Median seconds and largest KiB of a run of the last section, and the
# spread of its times (fastest to slowest, in percent of the median).
t() { sort -n "$data/s.$1" | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }'; }
spread() { sort -n "$data/s.$1" | awk '{ t[NR] = $1 } END { printf "%.0f", 100 * (t[NR] - t[1]) / t[int((NR + 1) / 2)] }'; }
m() { awk 'BEGIN { m = 0 } $2 > m { m = $2 } END { print m }' "$data/s.$1"; }
t_old() { if [ "$has_old" = yes ]; then t old; fi; }

ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
verdict() { awk "BEGIN { print ($1 <= $2) ? \"ok\" : \"MISSED\" }"; }
below() { awk "BEGIN { print ($1 < $2) ? \"ok\" : \"MISSED\" }"; }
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

echo "VORN benchmark: $reps runs per row, median wall time, peak resident memory; PGO build: $pgo; $(nproc 2>/dev/null || echo '?') cores"
echo "inputs: 1M dots / 1000 clusters ($(wc -c <"$data/dots-1m.vrn") bytes), 10M dots / 10000 clusters ($(wc -c <"$data/dots-10m.vrn") bytes)"
[ -n "$old" ] && echo "old binary: $old (run without j)"
echo "a layout on j 2, 4, 8: against itself on j 1 (< 1: it gains) and against cat of its own output"
echo

in1m="$data/dots-1m.vrn"
measure "$in1m" "" new1 new2 new4 new8 new cat old
t_default=$(t new1)
t_cat=$(t cat)
header "1M dots"
row "cat ($(wc -c <"$copy") B)" "$t_cat" "$(m cat)" ""
r=$(ratio "$t_default" "$t_cat")
text="$r x cat (<= 4.5) $(verdict "$r" 4.5)"
if [ "$has_old" = yes ]; then
    text="$text; new/old (<= 1) $(verdict "$t_default" "$(t old)")"
fi
row "default, j 1" "$t_default" "$(m new1)" "$text" "$(t_old)"
for j in 2 4 8; do
    r=$(ratio "$(t new$j)" "$t_cat")
    case $j in
    2) text="$r x cat (<= 3) $(verdict "$r" 3)" ;;
    *) text="$r x cat" ;;
    esac
    row "default, j $j" "$(t new$j)" "$(m new$j)" "$(ratio "$(t new$j)" "$t_default") x j 1; $text"
done
# Without j: against cat, and against j 8 within the spread of either.
default_threads_row() {  # label
    r=$(ratio "$(t new)" "$t_cat")
    r8=$(ratio "$(t new)" "$(t new8)")
    sp=$(spread new)
    [ "$(spread new8)" -gt "$sp" ] && sp=$(spread new8)
    text="$r x cat (<= 1.5) $(verdict "$r" 1.5); $r8 x j 8 (<= 1 + spread $sp%) $(verdict "$r8" "1 + $sp / 100")"
    row "$1" "$(t new)" "$(m new)" "$text"
}
default_threads_row "default, no j"

for layout in "p" "v n Thing" "so" "co" "g" "m" "b"; do
    measure "$in1m" "$layout" def1 new1 new2 new4 new8 cat old
    t1=$(t new1)
    t_cat=$(t cat)
    r=$(ratio "$t1" "$(t def1)")
    row "$layout, j 1" "$t1" "$(m new1)" "$r x default j 1 (<= 1.3) $(verdict "$r" 1.3); cat of its $(wc -c <"$copy") B ${t_cat}s" "$(t_old)"
    for j in 2 4 8; do
        r=$(ratio "$(t new$j)" "$t1")
        case $j in
        8) text="$r x j 1 (<= 0.4) $(verdict "$r" 0.4)" ;;
        *) text="$r x j 1 (< 1) $(below "$r" 1)" ;;
        esac
        row "$layout, j $j" "$(t new$j)" "$(m new$j)" "$text; $(ratio "$(t new$j)" "$t_cat") x cat"
    done
done

# The glTF target writes far more bytes than scene text: beside the default
# layout on as many threads, each row says how far it is from cat copying
# a file of its size, and from an older binary on the same words (which
# every vorn with glb takes). The plain glb also runs at j 1 and j 8.
out="$data/out.glb"
measure "$in1m" "glb" new1 new8 cat old
row "glb, j 1" "$(t new1)" "$(m new1)" "$(ratio "$(t new1)" "$(t cat)") x cat of its $(wc -c <"$copy") bytes" "$(t_old)"
r=$(ratio "$(t new8)" "$(t cat)")
row "glb, j 8" "$(t new8)" "$(m new8)" "$r x cat (<= 2) $(verdict "$r" 2)"
for layout in "glb" "glb gi" "glb m g" "glb gs 12"; do
    measure "$in1m" "$layout" def new cat old
    row "$layout" "$(t new)" "$(m new)" "$(ratio "$(t new)" "$(t def)") x default; $(ratio "$(t new)" "$(t cat)") x cat of its $(wc -c <"$copy") bytes" "$(t_old)"
done
rm -f "$out"
out=$scene_out

if [ "$have_script" = yes ]; then
    # The progress display, drawn on a pseudo-terminal, against qt runs
    # taken in turn with it, on the same pseudo-terminal: the terminal's own
    # start (tens of milliseconds) is in both.
    : >"$data/s.tty"
    : >"$data/s.qt"
    i=0
    while [ "$i" -lt "$reps" ]; do
        timed "$out" "$data/s.tty" script -qec "$new i $in1m o $out" /dev/null
        timed "$out" "$data/s.qt" script -qec "$new i $in1m o $out qt" /dev/null
        i=$((i + 1))
    done
    r=$(ratio "$(t tty)" "$(t qt)")
    row "default, on a terminal" "$(t tty)" "$(m tty)" "$r x qt (<= 1.10) $(verdict "$r" 1.1)"
else
    echo "(script from util-linux is missing: the terminal row is skipped)"
fi

echo
header "10M dots"
in10m="$data/dots-10m.vrn"
measure "$in10m" "" new1 new8 new cat old
t_cat=$(t cat)
row "cat ($(wc -c <"$copy") B)" "$t_cat" "$(m cat)" ""
r=$(ratio "$(t new1)" "$t_default")
text="$r x 1M j 1 (<= 11) $(verdict "$r" 11); memory (<= 5.5 MiB) $(verdict "$(m new1)" 5632)"
row "default, j 1" "$(t new1)" "$(m new1)" "$text" "$(t_old)"
text="$(ratio "$(t new8)" "$t_cat") x cat; memory (<= 32 MiB) $(verdict "$(m new8)" 32768)"
row "default, j 8" "$(t new8)" "$(m new8)" "$text"
default_threads_row "default, no j"
echo "    no j, memory (<= 32 MiB) $(verdict "$(m new)" 32768)"
if [ "${BENCH_10M_ALL:-0}" = 1 ]; then
    for layout in "p" "v n Thing" "so" "co" "g" "m" "b"; do
        measure "$in10m" "$layout" new1 new8 old
        row "$layout, j 1" "$(t new1)" "$(m new1)" "memory (<= 16 MiB) $(verdict "$(m new1)" 16384)" "$(t_old)"
        row "$layout, j 8" "$(t new8)" "$(m new8)" "memory (<= 32 MiB) $(verdict "$(m new8)" 32768)"
    done
fi
rm -f "$out" "$scene_out" "$copy" "$data"/s.* "$data/rss"
