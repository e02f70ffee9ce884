#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it, with the
# example floor when no data file is named.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarvello
file=${1:-}
if [ -z "$file" ] && [ -f examples/building.tl ]; then
  file=examples/building.tl
fi
cd "$top/res"
exec "$top/build/tarvello" ${file:+"$( cd "$top" && realpath "$file")"}
