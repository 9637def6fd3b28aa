#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (VARNOK_FUZZ=ON, own build folder) and runs each one
# for a while, starting from a copy of its committed seeds.
#   fuzz/run.sh [seconds per target, default 120] [target...]   targets: save_data config collider journal
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNOK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-120}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save_data config collider journal)

"$root/scripts/install-deps.sh" --fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNOK_FUZZ=ON \
  -DVARNOK_BUILD_TESTS=OFF -DVARNOK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$target/"* "$work/"
  echo "fuzz: $target for ${seconds}s"
  (cd "$build" && "./fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -max_len=4096 "$work")
done
