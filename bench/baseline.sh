#!/bin/sh
# Builds vorn as it was at a commit into build-baseline/REV, and records
# what it does over the golden runs: in one thread, and on 8 threads over
# chunks of 64 bytes, so that even small inputs are cut into many. The
# default is c00ae94, where this round's glTF layouts landed: its scene
# text is byte for byte that of the round's start, 9b7b2a0, and its glb is
# the new one. bench/same_bytes.sh compares a
# new build against these records.
#   bench/baseline.sh [REV]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
rev=${1:-c00ae94}
full=$(git rev-parse --short "$rev^{commit}")
dir="$root/build-baseline/$full"
if [ ! -x "$dir/build/vorn" ]; then
    rm -rf "$dir"
    mkdir -p "$dir/src"
    git archive "$full" | tar -x -C "$dir/src"
    cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
    cmake --build "$dir/build" -j "$(nproc)" --target vorn >/dev/null
fi
# The golden runs are those of this checkout's script, so that old and
# new are recorded over the same inputs and option sets.
python3 bench/golden.py record "$dir/build/vorn" "$dir/j1.txt" --append 'j 1'
VORN_CHUNK_BYTES=64 python3 bench/golden.py record "$dir/build/vorn" "$dir/j8.txt" --append 'j 8'
echo "baseline $full: $dir/build/vorn, records $dir/j1.txt and $dir/j8.txt"
