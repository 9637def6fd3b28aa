#!/usr/bin/env bash
# Re-records the golden journal: a minute of stage 0 for a player who has finished the guide,
# a card bought and placed through the HUD. Run from the repository root after a build.
#   tools/journal/record-golden.sh [player, default build/desktop/varnok]
set -euo pipefail
player="${1:-build/desktop/varnok}"
data="$(mktemp -d)"
trap 'rm -r "$data"' EXIT
sqlite3 "$data/settings.db" "CREATE TABLE settings(key TEXT PRIMARY KEY, value);
  INSERT INTO settings VALUES ('firstGame', 1), ('guidStep', 3), ('guidFlag0', 1),
                              ('guidFlag1', 1);"
"$player" --headless --data-dir "$data" --seed 7 --stage 0 --frames 3600 \
  --tap 48,54@130 --tap 140,240@135 --record tests/fixtures/journal/stage0-hud.journal
