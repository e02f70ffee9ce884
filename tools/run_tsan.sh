#!/usr/bin/env bash
# Builds the core and its tests with ThreadSanitizer (gcc) in a folder of its
# own and runs the tests that drive worker threads: the Live Stat soak over
# loopback, the Live Stat worker threads and slots, Live Discover's ping
# thread, the reaper of started programs, the registry store shared by the
# workers. The first race reported fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TSAN_BUILD_DIR:-$top/build-tsan}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLO_WERROR=ON \
  -DTARVELLO_APP=OFF -DTARVELLO_BENCH=OFF -DTARVELLO_FUZZ=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build" --target unit_tests integration_tests >/dev/null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
jobs=$(nproc)
status=0
(cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -L unit --output-on-failure -j "$jobs" \
   -R '^(ThreadTest|OutcomeQueue|LiveStatSlots|LiveStatNow|DiscoverPingThread|LiveDiscover|ReapingProgramStarter|RegistryStoreThreads)\.') || status=1
(cd "$build" && ctest -L integration --output-on-failure -j "$jobs" \
   -R '^(LiveStatSoak|LiveDiscoverLoopback|IcmpEcho)\.') || status=1
exit $status
