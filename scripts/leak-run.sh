#!/usr/bin/env bash
# The leak run: BATTLES autoplayed battles of one stage in one process, each from the stage map
# through the battle and its result window back to the map (varnok --autoplay --battles).
#
#   scripts/leak-run.sh [BATTLES] [STAGE] [ROSTER]
#
# BATTLES defaults to 50, STAGE to 0, ROSTER (start, earned or max) to start. Two runs:
#   1. the address sanitizer's build (build-asan/, as scripts/sanitize.sh makes it): its leak
#      checker reports what was never freed at the end; any report fails;
#   2. the plain build (build/): the resident memory after every battle, read on the stage map
#      (--verbose); the figure after the last battle must be within 5 % of the one after battle 5
#      (the first, for shorter runs). Sanitizer builds hold freed memory back, so not there.
# Prints the result lines' tally, the memory curve, the peak and both run times; exits 0 when
# both checks hold, 1 when one fails, 2 for bad arguments.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
battles=${1:-50}
stage=${2:-0}
roster=${3:-start}
[[ $battles =~ ^[1-9][0-9]*$ && $stage =~ ^[0-9]+$ ]] ||
  { echo "usage: scripts/leak-run.sh [BATTLES] [STAGE] [start|earned|max]" >&2; exit 2; }
jobs=${VARNOK_JOBS:-3}

build() {  # folder, extra CMake options...
  local folder=$1
  shift
  cmake -S "$root" -B "$root/$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNOK_WERROR=ON "$@" >/dev/null
  cmake --build "$root/$folder" --parallel "$jobs" --target varnok >/dev/null
}
"$root/scripts/install-deps.sh" >/dev/null
build build-asan -DVARNOK_SANITIZE_ADDRESS=ON
build build

work=$(mktemp -d /tmp/varnok-leak-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A port nothing listens on, so that the remote configuration's request fails at once.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
flags=(--headless --autoplay --battles "$battles" --stage "$stage" --seed 7 --config-port "$port")
[[ $roster == start ]] || flags+=(--roster "$roster")

run() {  # name, player, extra flags...: stdout, stderr and the seconds it took into $work
  local name=$1 player=$2
  shift 2
  local start=$SECONDS code=0
  "$player" "${flags[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err" || code=$?
  echo $((SECONDS - start)) >"$work/$name.seconds"
  return $code
}

failed=0
echo "leak check: $battles battles of stage $stage (roster $roster) under the address sanitizer"
if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run asan "$root/build-asan/desktop/varnok"; then
  echo "  no leak reported: 0 bytes lost ($(cat "$work/asan.seconds") s)"
else
  echo "  FAILED: the run or its leak check failed ($(cat "$work/asan.seconds") s):"
  grep -E "SUMMARY|varnok:" "$work/asan.err" | head -20 | sed 's/^/    /'
  failed=1
fi
cut -d' ' -f1-3 "$work/asan.out" | sort | uniq -c | sed 's/^/  /'

echo "memory check: the same run in the plain build"
if ! run plain "$root/build/desktop/varnok" --verbose; then
  echo "  FAILED: the run failed:"
  grep "varnok:" "$work/plain.err" | sed 's/^/    /'
  exit 1
fi
python3 - "$work/plain.err" "$battles" "$(cat "$work/plain.seconds")" <<'PYTHON' || failed=1
import re, sys

curve = {int(n): (int(kib), int(peak), int(heap)) for n, kib, peak, heap in re.findall(
    r"after battle (\d+): resident (\d+) KiB, peak (\d+) KiB, heap (\d+) KiB",
    open(sys.argv[1]).read())}
battles = int(sys.argv[2])
if len(curve) != battles:
    sys.exit(f"  FAILED: {len(curve)} memory lines for {battles} battles")
print(f"  {'battle':>6} {'resident KiB':>12} {'heap KiB':>9}")
for n in sorted(curve):
    if n <= 5 or n % 5 == 0 or n == battles:
        print(f"  {n:>6} {curve[n][0]:>12} {curve[n][2]:>9}")
base = min(5, battles)
first, last = curve[base][0], curve[battles][0]
change = (last - first) / first * 100
print(f"  peak resident {max(p for _, p, _ in curve.values())} KiB; {sys.argv[3]} s")
verdict = "within" if abs(change) <= 5 else "FAILED: beyond"
print(f"  after battle {battles} {last} KiB vs after battle {base} {first} KiB: "
      f"{change:+.2f} %, {verdict} 5 %")
sys.exit(0 if abs(change) <= 5 else 1)
PYTHON
exit $failed
