#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every
# test: unit tests with no display, GUI and integration tests under one Xvfb
# server, the unit and integration tests again under ThreadSanitizer and under
# AddressSanitizer with UndefinedBehaviorSanitizer, then a short run of each
# fuzz target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install_deps.sh
build=${BUILD_DIR:-$top/build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLO_WERROR=ON
cmake --build "$build"
jobs=$(nproc)
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -L unit --output-on-failure -j "$jobs") 2>&1 | tee -a "$log" || status=1
(cd "$build" && xvfb-run -a -s "-screen 0 1600x1200x24" \
   ctest -L 'gui|integration' --output-on-failure -j "$jobs") 2>&1 | tee -a "$log" || status=1
tools/run_sanitizers.sh 2>&1 | tee -a "$log" || status=1
FUZZ_SECONDS=${FUZZ_SECONDS:-60} tools/run_fuzzers.sh || status=1

# The failures of every ctest run above again, then one closing line.
awk '/^Test project / { project = $3 } /^The following tests FAILED:/ { listing = 1; next }
     listing && /^\t/ { print "FAILED in " project ":" $0; next } { listing = 0 }' "$log"
read -r total failed < <(awk '/tests failed out of/ { f += $4; t += $NF } END { print t + 0, f + 0 }' "$log")
echo "tests: $((total - failed)) passed, $failed failed"
[ "$total" -gt 0 ] || status=1
exit $status
