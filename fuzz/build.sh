#!/usr/bin/env bash
# Builds the libFuzzer targets with clang: the library sources (all of
# src/ but the program entry and the tools) with address and undefined
# behaviour checks and fuzzer coverage, each target linked with libFuzzer.
# Run it while no one edits src/: it builds what it finds.
# Usage: fuzz/build.sh [BUILD_DIR]   (default: build-fuzz beside src/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$out/obj"

common=(-std=c++20 -O1 -g -I "$root/src" -Wall -Wextra -Wpedantic
        -ffp-contract=off -fno-fast-math -fno-omit-frame-pointer
        -fsanitize=address,undefined -fno-sanitize-recover=all)

mapfile -t sources < <(cd "$root" && find src -name '*.cpp' ! -path 'src/tools/*' ! -path src/main.cpp | sort)

# Objects are rebuilt only when their source or any header is newer.
newest_header="$(find "$root/src" "$root/fuzz" -name '*.h' -newer "$out/obj/.stamp" 2>/dev/null | head -1 || true)"
[ -e "$out/obj/.stamp" ] || newest_header=all
objects=()
pids=()
for src in "${sources[@]}"; do
    obj="$out/obj/$(echo "$src" | tr / _).o"
    objects+=("$obj")
    if [ -n "$newest_header" ] || [ ! -e "$obj" ] || [ "$root/$src" -nt "$obj" ]; then
        "$cxx" "${common[@]}" -fsanitize=fuzzer-no-link -c "$root/$src" -o "$obj" &
        pids+=($!)
        if [ "${#pids[@]}" -ge "${FUZZ_BUILD_JOBS:-8}" ]; then
            wait "${pids[0]}"
            pids=("${pids[@]:1}")
        fi
    fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
touch "$out/obj/.stamp"

# The scene checkers of the layout tests judge every completed conversion.
checkers=("$root/tests/layouts/structure_check.cpp" "$root/tests/layouts/vivid_structure_check.cpp")
"$cxx" "${common[@]}" -fsanitize=fuzzer -I "$root/fuzz" "$root/fuzz/fuzz_reader.cpp" "${objects[@]}" \
    -o "$out/fuzz_reader"
"$cxx" "${common[@]}" -fsanitize=fuzzer -I "$root/fuzz" -I "$root/tests" "$root/fuzz/fuzz_convert.cpp" \
    "${checkers[@]}" "${objects[@]}" -o "$out/fuzz_convert"
# The glb target is judged by the glb tests' own file checks.
glb_checks=("$root/tests/gltf/glb_check.cpp" "$root/tests/gltf/glb_file.cpp" "$root/tests/support/run_helpers.cpp")
"$cxx" "${common[@]}" -fsanitize=fuzzer -I "$root/fuzz" -I "$root/tests" -I "$root/tests/gltf" \
    "$root/fuzz/fuzz_glb.cpp" "${glb_checks[@]}" "${objects[@]}" -o "$out/fuzz_glb"
echo "built $out/fuzz_reader $out/fuzz_convert $out/fuzz_glb"
