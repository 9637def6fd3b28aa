#!/usr/bin/env bash
# Instruction counts of one seeded battle under callgrind, which do not move with the machine's
# load: the whole run's and the frames' (engine::Core::step, inclusive), and the latter per frame.
#
#   scripts/instructions.sh [PLAYER] [STAGE] [SEED] [FRAMES]
#
# PLAYER defaults to build-bench/desktop/varnok (a Release build); the battle of STAGE (default 1)
# runs headless for FRAMES frames (default 1800, half a minute of battle) with the shared random
# generator seeded with SEED (default 7), for a player who has finished the guide. Prints "name value" lines: total_ir, frames_ir, frames,
# ir_per_frame.
set -euo pipefail

root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
player=${1:-$root/build-bench/desktop/varnok}
stage=${2:-1}
seed=${3:-7}
frames=${4:-1800}
[[ -x $player ]] || { echo "instructions.sh: no player at '$player'" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d /tmp/varnok-instructions.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A player past the guide: its first lesson would freeze the battle in its first frame.
mkdir -p "$work/data"
sqlite3 "$work/data/settings.db" "CREATE TABLE settings(key TEXT PRIMARY KEY, value);
  INSERT INTO settings VALUES ('firstGame', 1), ('guidStep', 3), ('guidFlag0', 1),
    ('guidFlag1', 1), ('guidFlag2', 1), ('guidFlag3', 1), ('guidFlag4', 1);"
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" --dump-instr=no \
  "$player" --headless --stage "$stage" --seed "$seed" --frames "$frames" \
  --data-dir "$work/data" >/dev/null 2>"$work/valgrind.txt" ||
  { echo "instructions.sh: the player failed under callgrind (see below)" >&2;
    tail -5 "$work/valgrind.txt" >&2; exit 1; }
callgrind_annotate --inclusive=yes "$work/callgrind.out" >"$work/annotated.txt"
python3 - "$work/annotated.txt" "$frames" <<'PYTHON'
import re, sys

text, frames = open(sys.argv[1]).read(), int(sys.argv[2])
number = lambda s: int(s.replace(",", ""))
total = re.search(r"^([\d,]+).*PROGRAM TOTALS", text, re.M)
step = re.search(r"^\s*([\d,]+)\s.*engine::Core::step\(float\)", text, re.M)
if not total or not step:
    sys.exit("instructions.sh: callgrind's summary names no program total or engine::Core::step")
print("total_ir", number(total.group(1)))
print("frames_ir", number(step.group(1)))
print("frames", frames)
print("ir_per_frame", number(step.group(1)) // frames)
PYTHON
