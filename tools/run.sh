#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the data file
# named, or on the user's own copy of the example floor when none is named.
set -euo pipefail
file=${1:+$(realpath -m "$1")}
caller=$(pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarvello
# The program finds its device pictures beside itself, so it may start in
# any folder: the caller's, or the example copy's, whose floor record names
# its map relative to that folder.
cd "$caller"
if [ -z "$file" ] && [ -f "$top/examples/building.tl" ]; then
  file=$("$top/tools/example_copy.sh")
  cd "$(dirname "$file")"
fi
exec "$top/build/tarvello" ${file:+"$file"}
