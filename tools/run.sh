#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the data file
# named, or on the example floor when none is named.
set -euo pipefail
file=${1:+$(realpath -m "$1")}
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarvello
if [ -z "$file" ] && [ -f examples/building.tl ]; then
  file=$top/examples/building.tl
fi
# The device pictures are read from the working folder.
cd "$top/res"
exec "$top/build/tarvello" ${file:+"$file"}
