#!/usr/bin/env python3
"""Balance report of the stages, by simulation: the built-in player plays every stage at three
roster levels (a new player's, the one earned on reaching the stage, everything upgraded) with
many seeds, in parallel processes, and once more idling.

    tools/balance/balance.py --player build/desktop/varnok [--seeds 20] [--jobs N]
                             [--report docs/balance.md] [--plot docs/balance.png] [--check]

Flags a stage that the earned roster wins in fewer than half of its seeds (unwinnable at its
intended level), one an idle player wins, and one that is out of order on the curve: easier at
a new player's roster than the stage before it by more than a quarter of the seeds. --check
prints the flags only and fails when there is one; the plot needs python3-matplotlib.
"""

import argparse
import concurrent.futures
import os
import re
import shlex
import statistics
import subprocess
import sys

LEVELS = ["start", "earned", "max"]
LINE = re.compile(
    r"stage (\d+) (won|lost) stars (\d+) time ([\d.]+) lost (\d+) money (-?\d+) items (\d+)")
WIN_AT_INTENDED = 0.5
OUT_OF_ORDER = 0.25


def play(player, stage, level, seed, idle=False):
    """One battle's result, a dict of the result line's values; None when the player failed."""
    command = player + ["--headless", "--autoplay", "--stage", str(stage), "--roster", level,
               "--seed", str(seed)] + (["--idle"] if idle else [])
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    match = LINE.search(done.stdout)
    if done.returncode != 0 or not match:
        return None
    stage_, outcome, stars, time, lost, money, items = match.groups()
    return dict(won=outcome == "won", stars=int(stars), time=float(time), lost=int(lost),
                money=int(money), items=int(items))


def stage_count(player):
    """Stages are played from 0 until the player says there is no such stage."""
    stage = 0
    while True:
        done = subprocess.run(player + ["--headless", "--autoplay", "--idle", "--stage",
                                        str(stage)], capture_output=True, text=True, check=False)
        if "there is no stage" in done.stderr:
            return stage
        if done.returncode != 0:
            sys.exit("balance: %s failed on stage %d: %s"
                     % (" ".join(player), stage, done.stderr.strip()))
        stage += 1


def simulate(player, stages, seeds, jobs, levels):
    """results[(stage, level)] = list of results; idle[stage] = result."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = {pool.submit(play, player, s, level, seed): (s, level)
                for s in range(stages) for level in levels for seed in range(1, seeds + 1)}
        idles = {pool.submit(play, player, s, "start", 1, True): s for s in range(stages)}
        results = {}
        for future, key in runs.items():
            result = future.result()
            if result is None:
                sys.exit("balance: the player failed on stage %d, roster %s" % key)
            results.setdefault(key, []).append(result)
        idle = {s: future.result() for future, s in idles.items()}
    return results, idle


def summary(results):
    won = [r for r in results if r["won"]]
    return dict(win=len(won) / len(results),
                three=sum(1 for r in won if r["stars"] == 3) / len(results),
                time=statistics.median(r["time"] for r in results),
                money=statistics.median(r["money"] for r in results))


def flags_of(stages, table, idle, levels):
    flags = {s: [] for s in range(stages)}
    for s in range(stages):
        if table[(s, "earned")]["win"] < WIN_AT_INTENDED:
            flags[s].append("unwinnable at the earned roster")
        if idle[s] is None or idle[s]["won"]:
            flags[s].append("won by idling")
        if "start" in levels and s > 0 and table[(s, "start")]["win"] > table[(s - 1, "start")]["win"] + OUT_OF_ORDER:
            flags[s].append("out of order: easier than stage %d" % (s - 1))
    return flags


def write_report(path, stages, seeds, table, flags):
    lines = ["# Balance report", "",
             "Written by `tools/balance/balance.py` from the built-in player's battles: every "
             "stage at three roster levels (start: a new player's; earned: every earlier stage "
             "won with two stars and the gold spent the bot's way; max: everything upgraded), "
             "%d seeds each. Win and 3-star rates are shares of the seeds; time (s) and money "
             "left are medians." % seeds, "",
             "| Stage | " + " | ".join("%s win | %s 3★ | %s time | %s money" % (l, l, l, l)
                                      for l in LEVELS) + " | Flags |",
             "|---" * (2 + 4 * len(LEVELS)) + "|"]
    for s in range(stages):
        cells = []
        for level in LEVELS:
            row = table[(s, level)]
            cells += ["%.0f%%" % (100 * row["win"]), "%.0f%%" % (100 * row["three"]),
                      "%.0f" % row["time"], "%.0f" % row["money"]]
        lines.append("| %d | %s | %s |" % (s, " | ".join(cells), "; ".join(flags[s]) or "none"))
    flagged = sum(1 for s in range(stages) if flags[s])
    lines += ["", "Flagged stages: %d." % flagged, ""]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def write_plot(path, stages, table):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure, axes = plt.subplots(figsize=(8, 4))
    for level in LEVELS:
        axes.plot(range(stages), [100 * table[(s, level)]["win"] for s in range(stages)],
                  marker="o", label=level)
    axes.set_xlabel("stage")
    axes.set_ylabel("win rate (%)")
    axes.set_xticks(range(stages))
    axes.set_ylim(-5, 105)
    axes.legend()
    axes.set_title("Win rate by roster level")
    figure.tight_layout()
    figure.savefig(path, dpi=100)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True, type=shlex.split,
                        help="the player, with any words that start it (an emulator) before it")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--report")
    parser.add_argument("--plot")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--levels", default=",".join(LEVELS),
                        help="the roster levels played, of start,earned,max")
    args = parser.parse_args()
    stages = stage_count(args.player)
    levels = [level for level in LEVELS if level in args.levels.split(",")]
    if "earned" not in levels:
        parser.error("--levels needs earned, the level every stage is meant for")
    results, idle = simulate(args.player, stages, args.seeds, args.jobs, levels)
    table = {key: summary(value) for key, value in results.items()}
    flags = flags_of(stages, table, idle, levels)
    if args.report or args.plot:
        if levels != LEVELS:
            parser.error("the report and the plot need every roster level")
    if args.report:
        write_report(args.report, stages, args.seeds, table, flags)
    if args.plot:
        write_plot(args.plot, stages, table)
    bad = ["stage %d: %s" % (s, "; ".join(f)) for s, f in flags.items() if f]
    for line in bad:
        print("balance: " + line, file=sys.stderr)
    return 1 if args.check and bad else 0


if __name__ == "__main__":
    sys.exit(main())
