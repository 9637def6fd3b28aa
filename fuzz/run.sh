#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (VARNOK_FUZZ=ON, own build folder) and runs them in
# parallel, each from a copy of its committed seeds and dictionary, until it has run its count of
# inputs or its time is up. Prints each target's executions; a crash leaves its input in the
# build folder's crashes/ and fails the script.
#   fuzz/run.sh [runs per target, default 10000000] [seconds per target, default 270] [target...]
#   targets: save_data config collider journal layout particle armature sound_table
#   resource_list remote_answer
# VARNOK_FUZZ_CORES (default 6) caps the targets run at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNOK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${1:-10000000}"
seconds="${2:-270}"
shift 2 || shift $# || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save_data config collider journal layout particle armature
  sound_table resource_list remote_answer)
cores="${VARNOK_FUZZ_CORES:-6}"

"$root/scripts/install-deps.sh" --fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNOK_FUZZ=ON \
  -DVARNOK_BUILD_TESTS=OFF -DVARNOK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel 5 --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes" "$build/logs"
fuzz_one() {
  local target="$1" work="$build/corpus/$1" dict=()
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$target/"* "$work/"
  [ -f "$root/fuzz/dict/$target.dict" ] && dict=(-dict="$root/fuzz/dict/$target.dict")
  # The loaders' warnings on stderr are closed off (a crash input replays with its report:
  # build-fuzz/fuzz/fuzz_<target> <crash file>); libFuzzer's own lines stay.
  "$build/fuzz/fuzz_$target" -runs="$runs" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$build/crashes/$target-" \
    "${dict[@]}" "$work" >"$build/logs/$target.log" 2>&1
  local status=$?
  local done
  done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" |
    grep -o '[0-9]*$' || echo 0)
  printf 'fuzz: %-14s %12s executions, exit %d\n' "$target" "$done" "$status"
  return "$status"
}
export -f fuzz_one
export build root runs seconds
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c 'fuzz_one {}'
