#!/usr/bin/env bash
# Builds the libFuzzer targets through CMake (option VORN_FUZZ) with clang,
# so that they share the build's flags, the exactness flags among them.
# Usage: fuzz/build.sh [BUILD_DIR]   (default: build-fuzz beside src/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
cmake -S "$root" -B "$out" -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" >/dev/null
cmake --build "$out" -j "${FUZZ_BUILD_JOBS:-6}" --target fuzz_reader fuzz_convert fuzz_glb fuzz_chunks
echo "built $out/fuzz_reader $out/fuzz_convert $out/fuzz_glb $out/fuzz_chunks"
