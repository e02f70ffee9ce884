#!/usr/bin/env bash
# Builds the core and its tests with each sanitizer (gcc) in a folder of its
# own and runs every unit and integration test there: under ThreadSanitizer,
# which covers every test that starts a thread (the SNMP layer's receive
# thread, the Live Stat workers, the Live Discover ping thread, the soak over
# loopback), and under AddressSanitizer with UndefinedBehaviorSanitizer. The
# first error reported fails its test. Give "thread" or "address" to run one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(thread address)
jobs=$(nproc)
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
status=0
for kind in "${kinds[@]}"; do
  case $kind in
    thread)
      build=${TSAN_BUILD_DIR:-$top/build-tsan}
      flags="-fsanitize=thread" ;;
    address)
      build=${ASAN_BUILD_DIR:-$top/build-asan}
      # gcc 12 warns falsely about std::function inside std::regex when
      # AddressSanitizer is on.
      flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized" ;;
    *)
      echo "run_sanitizers.sh: unknown sanitizer '$kind' (thread or address)" >&2
      exit 2 ;;
  esac
  # -O1 with line tables only: reports still name file and line, and the
  # build takes about a third of the time of -O2 with full debug information.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLO_WERROR=ON \
    -DTARVELLO_APP=OFF -DTARVELLO_BENCH=OFF -DTARVELLO_FUZZ=OFF -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
  cmake --build "$build" --target unit_tests integration_tests >/dev/null
  echo "== $kind sanitizer"
  (cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -L unit --output-on-failure -j "$jobs") || status=1
  (cd "$build" && ctest -L integration --output-on-failure -j "$jobs") || status=1
done
exit $status
