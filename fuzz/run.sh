#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (VARNOK_FUZZ=ON, own build folder) and runs each target
# until it has run its count of inputs (or its time is up), from a copy of its committed seeds and
# dictionary. A target's count is run in slices of at most VARNOK_FUZZ_SLICE inputs (default
# 2,000,000), one process each; slices of one target share its working corpus, so a later slice
# goes on from what the earlier ones found, and slices of a slow target run side by side. At most
# VARNOK_FUZZ_CORES (default 5) processes run at once. Prints each slice's and each target's
# executions (libFuzzer's own counts); a crash leaves its input in the build folder's crashes/ and
# fails the script.
#   fuzz/run.sh [runs per target, default 10000000] [seconds per slice, 0 = no limit] [target...]
#   targets: save_data config collider journal layout particle armature sound_table
#   resource_list remote_answer
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNOK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${1:-10000000}"
seconds="${2:-0}"
shift 2 || shift $# || true
targets=("$@")
# Slowest first, so that the last processes to finish are short ones.
[ ${#targets[@]} -eq 0 ] && targets=(save_data armature config layout resource_list collider
  sound_table remote_answer particle journal)
cores="${VARNOK_FUZZ_CORES:-5}"
slice="${VARNOK_FUZZ_SLICE:-2000000}"
if ! [[ "$runs" =~ ^[0-9]+$ && "$seconds" =~ ^[0-9]+$ && "$slice" =~ ^[1-9][0-9]*$ &&
  "$cores" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz/run.sh: runs and seconds take whole numbers," \
    "VARNOK_FUZZ_SLICE and VARNOK_FUZZ_CORES numbers from 1" >&2
  exit 2
fi

"$root/scripts/install-deps.sh" --fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNOK_FUZZ=ON \
  -DVARNOK_BUILD_TESTS=OFF -DVARNOK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel 3 --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes" "$build/logs"
rm -f "$build/logs/"*.log
# One slice: "<target> <slice number> <inputs>".
fuzz_slice() {
  local target="$1" number="$2" count="$3" work="$build/corpus/$1" dict=()
  local log="$build/logs/$target.$number.log"
  [ -f "$root/fuzz/dict/$target.dict" ] && dict=(-dict="$root/fuzz/dict/$target.dict")
  # The loaders' warnings on stderr are closed off (a crash input replays with its report:
  # build-fuzz/fuzz/fuzz_<target> <crash file>); libFuzzer's own lines stay.
  local status=0
  "$build/fuzz/fuzz_$target" -runs="$count" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$build/crashes/$target-" \
    "${dict[@]}" "$work" >"$log" 2>&1 || status=$?
  local done
  done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  printf 'fuzz: %-14s slice %-2s %12s executions, exit %d\n' "$target" "$number" "$done" "$status"
  return "$status"
}
export -f fuzz_slice
export build root seconds

jobs=()
slices=$(((runs + slice - 1) / slice))
[ "$slices" -eq 0 ] && slices=1
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  cp -n "$root/fuzz/corpus/$target/"* "$build/corpus/$target/"
done
# Slice-major: every target's first slice comes before any second one.
for ((number = 1; number <= slices; ++number)); do
  for target in "${targets[@]}"; do
    count=$((runs - (number - 1) * slice))
    [ "$count" -gt "$slice" ] && count="$slice"
    jobs+=("$target $number $count")
  done
done
status=0
printf '%s\n' "${jobs[@]}" | xargs -P "$cores" -L 1 bash -c 'fuzz_slice "$@"' _ || status=$?
for target in "${targets[@]}"; do
  total=0
  for log in "$build/logs/$target".*.log; do
    done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    total=$((total + done))
  done
  printf 'fuzz: %-14s %12s executions in all\n' "$target" "$total"
done
exit "$status"
