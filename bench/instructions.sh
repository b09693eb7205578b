#!/bin/sh
# Instruction counts under valgrind's callgrind, which do not move with
# the machine's load: every layout of bench/run.sh's table on 100k dots at
# j 1 and on 400k dots at j 4, for one binary or two side by side (the
# second column then says how the first compares, in percent).
#   bench/instructions.sh VORN [OLD_VORN]
#   INSTRUCTIONS_ROWS="default p" limits the rows (default: all).
set -eu
cd "$(dirname "$0")/.."
new=${1:?usage: bench/instructions.sh VORN [OLD_VORN]}
old=${2:-}
command -v valgrind >/dev/null 2>&1 || {
    echo "bench/instructions.sh: valgrind is missing (Debian package: valgrind)" >&2
    exit 1
}
data=build-bench/data
mkdir -p "$data"
make_dots="$data/make_dots"
if [ ! -x "$make_dots" ] || [ bench/make_dots.cpp -nt "$make_dots" ]; then
    c++ -std=c++20 -O2 bench/make_dots.cpp -o "$make_dots"
fi
[ -s "$data/dots-100k.vrn" ] || "$make_dots" 100000 100 >"$data/dots-100k.vrn"
[ -s "$data/dots-400k.vrn" ] || "$make_dots" 400000 400 >"$data/dots-400k.vrn"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Instructions of all threads of one run.
count() {  # vorn input threads words...
    vorn=$1
    input=$2
    threads=$3
    shift 3
    rm -f "$scratch"/cg.*
    valgrind --tool=callgrind --callgrind-out-file="$scratch/cg.%p" --separate-threads=no \
        "$vorn" i "$input" o "$scratch/out" qt j "$threads" "$@" >/dev/null 2>&1
    cat "$scratch"/cg.* | awk '/^summary:/ { s += $2 } END { printf "%.0f\n", s }'
}

rows=${INSTRUCTIONS_ROWS:-"default p v_n_Thing so co g m b"}
printf '%-16s %16s' "row" "instructions"
[ -n "$old" ] && printf ' %16s %9s' "old" "change"
echo
for row in $rows; do
    words=$(echo "$row" | tr _ ' ')
    [ "$words" = default ] && words=""
    for run in "1 dots-100k" "4 dots-400k"; do
        threads=${run% *}
        input="$data/${run#* }.vrn"
        # shellcheck disable=SC2086
        n=$(count "$new" "$input" "$threads" $words)
        printf '%-16s %16s' "$row j $threads" "$n"
        if [ -n "$old" ]; then
            # shellcheck disable=SC2086
            o=$(count "$old" "$input" "$threads" $words)
            printf ' %16s %8s%%' "$o" "$(awk "BEGIN { printf \"%+.2f\", ($n - $o) * 100 / $o }")"
        fi
        echo
    done
done
