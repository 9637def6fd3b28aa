#!/usr/bin/env bash
# Builds a base commit and the working tree side by side (Release) and prints, for every
# benchmark, the base's figure, the working tree's and their ratio, all from one run on one
# machine. The base is built with the working tree's bench/ sources, so both run the same
# benchmarks; a benchmark that uses something the base lacks picks the base's way by itself.
#
#   bench/compare.sh BASE [REPETITIONS]
#
# BASE is any commit name (default 3 repetitions; the figure is their median). The base's files
# are exported (git archive) into build-compare/<commit>/src and built in
# build-compare/<commit>/build, the working tree in build-bench/; both stay for the next run,
# which then only rebuilds what changed. Peak memory at the menu is the player's largest
# resident set over a headless run of 10 frames; instruction counts of a seeded battle come from
# scripts/instructions.sh (callgrind) when valgrind is installed.
set -euo pipefail

base=${1:?usage: bench/compare.sh BASE [REPETITIONS]}
repetitions=${2:-3}
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
jobs=${VARNOK_JOBS:-5}
commit=$(git -C "$root" rev-parse --verify --quiet "$base^{commit}") ||
  { echo "compare.sh: '$base' names no commit" >&2; exit 2; }
base_dir=$root/build-compare/${commit:0:12}
results=$(mktemp -d /tmp/varnok-results.XXXXXX)
trap 'rm -rf "$results"' EXIT

if [[ ! -d $base_dir/src ]]; then
  mkdir -p "$base_dir/src"
  git -C "$root" archive "$commit" | tar -x -C "$base_dir/src"
fi
# The same benchmarks on both sides; copies keep their times, so unchanged ones are not rebuilt.
rm -rf "$base_dir/src/bench"
cp -rp "$root/bench" "$base_dir/src/bench"

build() {  # source dir, build dir; a benchmark the tree cannot build is left out, and said so
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOK_BUILD_TESTS=OFF \
    -DVARNOK_BUILD_BENCH=ON >/dev/null
  cmake --build "$2" --parallel "$jobs" --target varnok >/dev/null
  local source name
  for source in "$root"/bench/*.cpp; do
    name=$(basename "$source" .cpp)
    cmake --build "$2" --parallel "$jobs" --target "$name" >/dev/null 2>&1 ||
      echo "compare.sh: $name does not build in $2" >&2
  done
}
echo "building $base and the working tree (Release)..." >&2
build "$base_dir/src" "$base_dir/build"
build "$root" "$root/build-bench"

run() {  # build dir, tag
  local program
  for program in "$1"/bench/*; do
    [[ -x $program && -f $program ]] || continue
    "$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
      --benchmark_format=json --benchmark_out_format=json \
      --benchmark_out="$results/$2-$(basename "$program").json" >/dev/null 2>&1 ||
      echo "$(basename "$program") failed in the $2 build" >&2
  done
  local data
  data=$(mktemp -d "$results/data.XXXXXX")
  /usr/bin/time -f '%M' -o "$results/$2-rss.txt" "$1/desktop/varnok" --headless --frames 10 \
    --data-dir "$data" >/dev/null 2>&1 || echo "the $2 player failed" >&2
  if command -v valgrind >/dev/null; then
    "$root/scripts/instructions.sh" "$1/desktop/varnok" >"$results/$2-instructions.txt" ||
      echo "instruction counts failed in the $2 build" >&2
  fi
}
echo "running..." >&2
run "$base_dir/build" base
run "$root/build-bench" work

python3 - "$results" "$base" <<'PYTHON'
import json, pathlib, sys

results, base = pathlib.Path(sys.argv[1]), sys.argv[2]

def figures(tag):
    found = {}
    for path in sorted(results.glob(f"{tag}-*.json")):
        for b in json.loads(path.read_text()).get("benchmarks", []):
            if b.get("aggregate_name") not in (None, "median") or b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"])
            found[(name, "time", b["time_unit"])] = b["real_time"]
            for key in ("bytes_per_frame", "allocs_per_frame"):
                if key in b:
                    found[(name, key, "")] = b[key]
    rss = results / f"{tag}-rss.txt"
    if rss.exists() and rss.read_text().strip().isdigit():
        found[("player at the menu", "peak RSS", "MiB")] = int(rss.read_text()) / 1024
    counts = results / f"{tag}-instructions.txt"
    if counts.exists():
        for line in counts.read_text().split("\n"):
            key, _, value = line.partition(" ")
            if key in ("total_ir", "ir_per_frame") and value.isdigit():
                found[("seeded battle (callgrind)", key, "")] = int(value)
    return found

old, new = figures("base"), figures("work")
print(f"{'benchmark':<52} {'figure':<16} {base[:12]:>12} {'working':>12} {'ratio':>8}")
for key in sorted(set(old) | set(new)):
    name, what, unit = key
    a, b = old.get(key), new.get(key)
    label = f"{what} ({unit})" if unit else what
    ratio = f"{b / a:8.3f}" if a and b is not None else "       -"
    show = lambda v: f"{v:12.1f}" if v is not None else f"{'-':>12}"
    print(f"{name:<52} {label:<16} {show(a)} {show(b)} {ratio}")
PYTHON
