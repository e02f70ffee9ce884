#!/usr/bin/env bash
# Prints the path of the user's own copy of the example floor, making the
# copy on the first run and keeping it after: the program saves the file it
# opens, and examples/ must stay as it is in the clone. The copy lives in the
# program's data folder, ${XDG_DATA_HOME:-$HOME/.local/share}/Tarvello Zozi!.
# Its floor record names the map and the photos relative to the working
# folder (../examples/floor.bmp), so the copy keeps them beside it in a
# folder named examples, and run.sh starts the program in that folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data=${XDG_DATA_HOME:-}
# As the program does: only an absolute XDG_DATA_HOME counts.
[[ $data == /* ]] || data=$HOME/.local/share
copy="$data/Tarvello Zozi!/examples"
mkdir -p "$copy/photos"
copy_once() {
  [ -e "$2" ] || cp "$1" "$2"
}
copy_once "$top/examples/building.tl" "$copy/building.tl"
copy_once "$top/examples/floor.bmp" "$copy/floor.bmp"
for photo in "$top"/examples/photos/*; do
  copy_once "$photo" "$copy/photos/${photo##*/}"
done
echo "$copy/building.tl"
