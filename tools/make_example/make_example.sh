#!/usr/bin/env bash
# Builds the core library, compiles the example writer against it and writes
# the example floor into examples/ (or the folder given).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tarvello_core
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -I"$top" $(wx-config --cxxflags) \
    "$top/tools/make_example/make_example.cpp" "$build/libtarvello_core.a" \
    $(wx-config --libs core,base) $(pkg-config --libs libpcre2-8) -pthread -o "$out/make_example"
"$out/make_example" "${1:-$top/examples}"
