#!/bin/sh
# How long the clients take to open vorn's .glb output: Blender's glTF
# importer (headless, as the script reports it) and the viewer page in
# headless Chromium (three.js load, and the first frame drawn), for files
# of 10k, 100k and 1M dots, with plain nodes and with option gi.
#   bench/clients_load.sh [DOTS...]      (default: 10000 100000 1000000)
# Each client gets at most CLIENT_SECONDS (default 900) per file, Blender at
# most BLENDER_KB (default 20000000) of address space.
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"
limit=${CLIENT_SECONDS:-900}
sizes=${*:-10000 100000 1000000}

for tool in cmake c++ blender node; do
    command -v "$tool" >/dev/null 2>&1 || { echo "bench/clients_load.sh: $tool is missing" >&2; exit 1; }
done
[ -d tests/clients/web/node_modules/three ] || { echo "run: npm ci --prefix tests/clients/web" >&2; exit 1; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target vorn >/dev/null
c++ -std=c++20 -O2 "$root/bench/make_dots.cpp" -o "$build/make_dots"
data="$build/data"
mkdir -p "$data"

printf '%-8s %-6s %12s %14s %16s %14s %14s\n' dots mode "glb bytes" "blender import" "blender total" "browser load" "first frame"
for n in $sizes; do
    dots="$data/clients_$n.vrn"
    [ -s "$dots" ] || "$build/make_dots" "$n" $((n / 1000 + 1)) >"$dots"
    for mode in nodes gi; do
        glb="$data/clients_${n}_$mode.glb"
        extra=""
        [ "$mode" = gi ] && extra=gi
        "$build/vorn" i "$dots" o "$glb" qt glb $extra >/dev/null
        bytes=$(wc -c <"$glb")
        start=$(date +%s%N)
        # Blender holds an object per sphere: at 1M dots it outgrows a 24 GB
        # machine, so it gets a limit of its own rather than the OOM killer.
        import=$(ulimit -v "${BLENDER_KB:-20000000}"; timeout "$limit" blender -b --factory-startup --python src/tools/preview/blender_render.py -- \
                 "$glb" "$data/clients.ppm" 64 48 1 mask 2>/dev/null | sed -n 's/^vorn-import-seconds: //p') || true
        total=$(( ($(date +%s%N) - start) / 1000000 ))
        report=$(node tests/clients/web/browser_check.mjs "$glb" 640 480 "$limit")
        load=$(echo "$report" | sed -n 's/.*"loadMs":\([0-9]*\).*/\1/p')
        frame=$(echo "$report" | sed -n 's/.*"renderMs":\([0-9]*\).*/\1/p')
        [ -n "$load" ] || load="failed: $(echo "$report" | sed -n 's/.*"error":"\([^"]*\)".*/\1/p')"
        printf '%-8s %-6s %12s %13ss %14sms %12sms %12sms\n' "$n" "$mode" "$bytes" "${import:-none}" "$total" "$load" "${frame:-}"
    done
done
