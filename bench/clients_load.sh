#!/bin/sh
# How the clients take vorn's .glb output, side by side with an older vorn on
# the same files: Blender 3.4 (import, then one small Cycles frame on the CPU,
# and its peak memory) and the viewer page in headless Chromium (three.js
# load, then the first frame, drawn in software), for each layout.
#   BENCH_OLD=path/to/old/vorn bench/clients_load.sh [DOTS...]
#                                   (default: 10000 100000 1000000)
# LAYOUTS lists the option sets, separated by commas (default below); an
# old binary runs only the sets it knows. Each client gets CLIENT_SECONDS
# (default 900) a file, Blender at most BLENDER_KB (default 20000000) of
# address space (its resident memory stays some 5 GB below that), one file
# at a time. CLIENTS=blender or browser runs one of them.
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"
limit=${CLIENT_SECONDS:-900}
sizes=${*:-10000 100000 1000000}
layouts=${LAYOUTS:-",gi,gm,gm gs 8,gm gs 6 gss 5,gf,gs 8"}
old=${BENCH_OLD:-}
clients=${CLIENTS:-blender browser}

for tool in cmake c++ blender node; do
    command -v "$tool" >/dev/null 2>&1 || { echo "bench/clients_load.sh: $tool is missing" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "bench/clients_load.sh: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
[ -d tests/clients/web/node_modules/three ] || { echo "run: npm ci --prefix tests/clients/web" >&2; exit 1; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target vorn >/dev/null
c++ -std=c++20 -O2 "$root/bench/make_dots.cpp" -o "$build/make_dots"
data="$build/data"
mkdir -p "$data"

# Whether a binary takes these words (an old one may not know them).
knows() {
    printf '0 0 0 1\n1 0 0 1\n' >"$data/probe.vrn"
    "$1" i "$data/probe.vrn" o "$data/probe.glb" qt glb $2 >/dev/null 2>&1
}

printf '%-8s %-4s %-14s %12s %9s %9s %9s %9s %9s %9s %9s\n' dots vorn options bytes objects \
    "bl.import" "bl.i.peak" "bl.frame" "bl.peak" "br.load" "br.frame"
for n in $sizes; do
    dots="$data/clients_$n.vrn"
    [ -s "$dots" ] || "$build/make_dots" "$n" $((n / 1000 + 1)) >"$dots"
    echo "$layouts" | tr ',' '\n' | while IFS= read -r words; do
        for which in new old; do
            binary="$build/vorn"
            if [ "$which" = old ]; then
                [ -n "$old" ] || continue
                binary=$old
                knows "$binary" "$words" || continue
            fi
            glb="$data/clients.glb"
            rm -f "$glb"
            "$binary" i "$dots" o "$glb" qt glb $words >/dev/null
            bytes=$(wc -c <"$glb")
            objects=- import=- ipeak=- frame=- peak=- load=- first=-
            # A node per dot makes an object of every sphere: a million of
            # them take Blender hours, if they fit at all.
            blender=no
            case " $clients " in *" blender "*) blender=yes ;; esac
            case " $words " in
                *" gm "*|*" gi "*) ;;
                *) if [ "$n" -ge 500000 ] && [ "$blender" = yes ]; then blender=no import=not-tried; fi ;;
            esac
            case "$blender" in yes)
                report=$( (ulimit -v "${BLENDER_KB:-20000000}"; /usr/bin/time -f 'vorn-peak-kb %M' \
                    timeout "$limit" blender -b --factory-startup --python bench/blender_load.py -- "$glb") 2>&1 || true)
                line=$(echo "$report" | sed -n 's/^vorn-load: //p')
                if [ -n "$line" ]; then
                    objects=$(echo "$line" | awk '{print $2}')
                    import="$(echo "$line" | awk '{print $6}')s"
                    frame="$(echo "$line" | awk '{print $8}')s"
                    ipeak="$(echo "$line" | awk '{printf "%.1fG", $10 / 1048576}')"
                else
                    import=failed
                    echo "$report" | grep -qi "memory\|MemoryError\|std::bad_alloc\|Malloc returns null" && import="no-memory"
                    echo "$report" | grep -q "EXT_mesh_gpu_instancing" && import="refused"
                fi
                kb=$(echo "$report" | sed -n 's/^vorn-peak-kb //p' | tail -1)
                [ -n "$kb" ] && peak="$(awk "BEGIN {printf \"%.1fG\", $kb / 1048576}")"
                ;;
            esac
            case " $clients " in *" browser "*)
                report=$(node tests/clients/web/browser_check.mjs "$glb" 640 480 "$limit")
                load=$(echo "$report" | sed -n 's/.*"loadMs":\([0-9]*\).*/\1/p')
                first=$(echo "$report" | sed -n 's/.*"renderMs":\([0-9]*\).*/\1/p')
                if [ -n "$load" ]; then load="${load}ms" first="${first}ms"; else load=failed; fi
                ;;
            esac
            printf '%-8s %-4s %-14s %12s %9s %9s %9s %9s %9s %9s %9s\n' "$n" "$which" "${words:-(default)}" \
                "$bytes" "$objects" "$import" "$ipeak" "$frame" "$peak" "$load" "$first"
        done
    done
done
