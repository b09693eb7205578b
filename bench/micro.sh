#!/bin/sh
# Builds the release library and the micro-benchmarks, then runs them;
# arguments go to the benchmark program (e.g. --benchmark_filter=format).
set -eu
cd "$(dirname "$0")/.."
build=build-bench
if [ ! -e /usr/include/benchmark/benchmark.h ]; then
    echo "bench/micro.sh: Google Benchmark is missing (Debian package: libbenchmark-dev)" >&2
    exit 1
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target vorn_app >/dev/null
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -ffp-contract=off -Isrc bench/micro/micro_bench.cpp \
    -Wl,--start-group "$build"/src/*/libvorn_*.a -Wl,--end-group -lbenchmark -lpthread -o "$build/micro_bench"
exec "$build/micro_bench" "$@"
