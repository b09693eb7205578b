#!/bin/sh
# The web page against the program, side by side on one machine: for each
# input and options, three runs each of the page's worker (the conversion
# in WebAssembly, its output kept in memory), the page's whole round (the
# words sent, the result back in the page) and `vorn ... j 1` (a file on
# disk); the time from choosing the file to the result shown with the
# form's default options (the 3D view included, up to 50,000 dots); the
# memory of the page's renderer at its largest through that; and the
# page's size.
#   bench/web_page.sh          VORN=path/to/vorn (default build/vorn, built when missing)
# Needs the built page (emcmake cmake -S . -B build-web && cmake --build
# build-web), chromium, and npm ci --prefix tests/clients/web.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
page="$root/build-web/web"
vorn=${VORN:-$root/build/vorn}
if [ ! -s "$page/vorn.wasm" ]; then
    echo "bench/web_page.sh: build the page first: emcmake cmake -S . -B build-web && cmake --build build-web" >&2
    exit 1
fi
if [ ! -x "$vorn" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build" -j 4 --target vorn >/dev/null
fi
data="$root/build-web/bench"
mkdir -p "$data"
c++ -std=c++20 -O2 "$root/bench/make_dots.cpp" -o "$data/make_dots"
[ -s "$data/dots-1m.vrn" ] || "$data/make_dots" 1000000 1000 >"$data/dots-1m.vrn"
[ -s "$data/dots-100k.vrn" ] || "$data/make_dots" 100000 100 >"$data/dots-100k.vrn"
[ -s "$data/dots-10k.vrn" ] || "$data/make_dots" 10000 10 >"$data/dots-10k.vrn"
# 1M plain dots with nine decimals and a note each: about 70 MB.
[ -s "$data/wide-1m.vrn" ] || awk 'BEGIN {
    s = 12345; x = 0; y = 0; z = 0
    for (i = 0; i < 1000000; i++) {
        if (i % 1000 == 0 && i > 0) print ""
        s = (s * 1103515245 + 12345) % 2147483648; x += (s % 2001 - 1000) / 4000
        s = (s * 1103515245 + 12345) % 2147483648; y += (s % 2001 - 1000) / 4000
        s = (s * 1103515245 + 12345) % 2147483648; z += (s % 2001 - 1000) / 4000
        s = (s * 1103515245 + 12345) % 2147483648; r = 0.05 + (s % 1000) / 4000
        printf "%.9f %.9f %.9f %.9f ; dot %d\n", x, y, z, r, i
    } }' >"$data/wide-1m.vrn"

measure() {  # input words...
    input=$1
    shift
    node "$root/tests/clients/web/page_check.mjs" measure "$page" "$vorn" "$input" "$@" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
if not r.get("ok"):
    sys.exit("page_check: " + json.dumps(r)[:2000])
rows = r["rows"]
med = lambda key: sorted(row[key] for row in rows)[len(rows) // 2]
native, worker, page = med("nativeSeconds"), med("workerSeconds"), med("pageSeconds")
m = r["memory"]
words = " ".join(r["words"][4:]) or "(default)"
cells = ["{} ({:.0f} MB)".format(sys.argv[1], r["input"] / 1e6), words, "{:.0f} MB".format(rows[0]["size"] / 1e6),
         "{:.3f} s".format(native), "{:.3f} s".format(worker), "{:.3f} s".format(page),
         "{:.2f}x".format(page / native), "{:.2f} s".format(r["flowSeconds"]), "{:.0f} MiB".format(m["grew"] / 2**20)]
print("| " + " | ".join(cells) + " |")
' "$(basename "$input")"
}

echo "| input | options | written | vorn j 1 | worker | page | page / vorn | file to result | renderer grew |"
echo "|---|---|---|---|---|---|---|---|---|"
measure "$data/dots-1m.vrn"
measure "$data/wide-1m.vrn"
measure "$data/dots-1m.vrn" m g
measure "$data/dots-1m.vrn" p
measure "$data/dots-100k.vrn" glb
# With the 3D view (up to 50,000 dots) in the time from file to result.
measure "$data/dots-10k.vrn"
echo
files="$page/index.html $page/page.js $page/worker.js $page/style.css $page/vorn.js $page/vorn.wasm"
# shellcheck disable=SC2086
own=$(cat $files | wc -c)
three=$(find "$page/three" -type f -exec cat {} + | wc -c)
echo "page: $own bytes without three.js ($(gzip -9c $files | wc -c) gzipped), three.js $three bytes"
