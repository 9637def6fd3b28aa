#!/usr/bin/env bash
# Builds the whole tree under a sanitizer in its own build folder and runs the whole test suite
# there. A sanitizer report fails the test that caused it.
#   scripts/sanitize.sh address   address and undefined-behaviour sanitizers (build-asan/)
#   scripts/sanitize.sh thread    thread sanitizer (build-tsan/): the HTTP and Java threads
# Extra arguments go to ctest (for example: -R HttpClient).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-}"
case "$kind" in
  address) option=VARNOK_SANITIZE_ADDRESS build="$root/build-asan"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" ;;
  thread) option=VARNOK_SANITIZE_THREAD build="$root/build-tsan"
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp}" ;;
  *) echo "usage: scripts/sanitize.sh address|thread [ctest arguments]" >&2; exit 2 ;;
esac
shift

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOK_WERROR=ON \
  -D"$option"=ON >/dev/null
cmake --build "$build" --parallel "${VARNOK_JOBS:-5}"
ctest --test-dir "$build" --output-on-failure --parallel "${VARNOK_JOBS:-5}" --timeout 600 "$@"
