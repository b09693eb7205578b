#!/bin/sh
# Records what a vorn binary does over the golden runs, in one thread and
# on 8 threads over chunks of 64 bytes, and compares both records with the
# baseline's (bench/baseline.sh, which it runs first when the baseline is
# missing) and with each other. Exit status 1 on any difference.
#   bench/same_bytes.sh [VORN [REV]]     default: build/vorn against c00ae94
#   GOLDEN_STDERR=1 compares standard error too.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
vorn=${1:-build/vorn}
rev=${2:-c00ae94}
full=$(git rev-parse --short "$rev^{commit}")
dir="$root/build-baseline/$full"
[ -s "$dir/j8.txt" ] || bench/baseline.sh "$rev"
flags=""
[ "${GOLDEN_STDERR:-0}" = 1 ] && flags="--stderr"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 bench/golden.py record "$vorn" "$scratch/j1.txt" --append 'j 1'
VORN_CHUNK_BYTES=64 python3 bench/golden.py record "$vorn" "$scratch/j8.txt" --append 'j 8'
status=0
echo "j 1 against the baseline's j 1:"
python3 bench/golden.py compare $flags "$dir/j1.txt" "$scratch/j1.txt" || status=1
echo "j 8 against the baseline's j 8:"
python3 bench/golden.py compare $flags "$dir/j8.txt" "$scratch/j8.txt" || status=1
echo "j 8 against j 1:"
python3 bench/golden.py compare $flags "$scratch/j1.txt" "$scratch/j8.txt" || status=1
exit $status
