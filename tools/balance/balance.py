#!/usr/bin/env python3
"""Balance report of the stages, by simulation: the built-in player plays every stage at three
roster levels (a new player's, the one earned on reaching the stage, everything upgraded) with
many seeds, in parallel processes, and once more idling.

    tools/balance/balance.py --player build/desktop/varnok [--seeds 20] [--jobs N]
                             [--report docs/balance.md] [--plot docs/balance.png] [--check]

A stage's intended level is the earned roster. A stage is flagged when the earned roster wins
fewer than WIN_AT_INTENDED of its seeds (unwinnable at its intended level), when an idle player
wins it with any seed, and when it is out of order on the curve: the curve rises when, from each
stage to the next, neither the start roster's win rate nor the stage's ease (the mean of the win
and 3-star rates of the start and earned rosters) goes up by more than TOLERANCE. --check prints
the flags only and fails when there is one; played at the earned level alone (--levels
earned) it checks winnability and idling, the curve needing the start roster too. The plot
needs python3-matplotlib.
"""

import argparse
import concurrent.futures
import importlib.util
import os
import re
import shlex
import statistics
import subprocess
import sys

LEVELS = ["start", "earned", "max"]
LINE = re.compile(
    r"stage (\d+) (won|lost) stars (\d+) time ([\d.]+) lost (\d+) money (-?\d+) items (\d+)")
WIN_AT_INTENDED = 0.75
# Three seeds in twenty: what one stage may be easier than the one before it by chance.
TOLERANCE = 0.15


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
    """results[(stage, level)] = list of results; idle[stage] = list of the idle player's."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = {pool.submit(play, player, s, level, seed): (s, level)
                for s in range(stages) for level in levels for seed in range(1, seeds + 1)}
        idles = {pool.submit(play, player, s, "start", seed, True): s
                 for s in range(stages) for seed in range(1, seeds + 1)}
        results = {}
        for future, key in runs.items():
            result = future.result()
            if result is None:
                sys.exit("balance: the player failed on stage %d, roster %s" % key)
            results.setdefault(key, []).append(result)
        idle = {}
        for future, s in idles.items():
            idle.setdefault(s, []).append(future.result())
    return results, idle


def summary(results):
    won = [r for r in results if r["won"]]
    return dict(win=len(won) / len(results),
                three=sum(1 for r in won if r["stars"] == 3) / len(results),
                time=statistics.median(r["time"] for r in results),
                money=statistics.median(r["money"] for r in results),
                lost=statistics.median(r["lost"] for r in results))


def ease(table, s):
    """The mean of the win and 3-star rates at the start and earned rosters: 1 for a stage every
    such battle wins with three stars, 0 for one none wins."""
    rows = [table[(s, level)] for level in ("start", "earned")]
    return statistics.mean(value for row in rows for value in (row["win"], row["three"]))


def rises(before, after):
    """Whether a rate goes up by more than the tolerance (rounded: 9/20 - 6/20 is not more)."""
    return round(after - before, 9) > TOLERANCE


def flags_of(stages, table, idle, levels):
    flags = {s: [] for s in range(stages)}
    for s in range(stages):
        if table[(s, "earned")]["win"] < WIN_AT_INTENDED:
            flags[s].append("unwinnable at the earned roster")
        if any(result is None or result["won"] for result in idle[s]):
            flags[s].append("won by idling")
        # The curve is the start and earned rosters' together.
        if s == 0 or "start" not in levels:
            continue
        if rises(table[(s - 1, "start")]["win"], table[(s, "start")]["win"]):
            flags[s].append("out of order: the start roster wins it more often than stage %d"
                            % (s - 1))
        if rises(ease(table, s - 1), ease(table, s)):
            flags[s].append("out of order: easier than stage %d" % (s - 1))
    return flags


def write_report(path, stages, seeds, table, flags):
    lines = ["# Balance report", "",
             "Written by `tools/balance/balance.py` from the built-in player's battles: every "
             "stage at three roster levels, %d seeds each, and idling with the same seeds." % seeds,
             "",
             "- **start**: a new player's roster (Rifleman and Gatling Gunner at level 1, items at "
             "level 1).",
             "- **earned**: the stage's *intended level*, the roster a player has on reaching it: "
             "every earlier stage won once with two stars, its prize and unlock taken, and the "
             "gold spent the bot's way (the cheapest upgrade first, again and again).",
             "- **max**: every line and item at its top level.",
             "",
             "Every battle starts from a new save with its three mines, freezes and rocket "
             "strikes; a player further on may have spent them, which the campaign run "
             "(`varnok --autoplay --campaign`) plays.",
             "",
             "Win and 3-star rates are shares of the seeds; time (s), money left and fighters lost "
             "are medians. A stage's *ease* is the mean of the win and 3-star rates at the start "
             "and earned rosters.",
             "",
             "A stage is flagged when:",
             "",
             "- the earned roster wins fewer than %.0f%% of its seeds (*unwinnable at its intended "
             "level*);" % (100 * WIN_AT_INTENDED),
             "- the idle player (no touch at all) wins it with any seed (*won by idling*);",
             "- it is *out of order*. The curve *rises* when, from each stage to the next, "
             "neither the start roster's win rate nor the ease goes up by more than %.0f points "
             "(three seeds in twenty, what chance alone may give); a stage where one of them "
             "does is out of order." % (100 * TOLERANCE),
             "",
             "| Stage | " + " | ".join("%s win | %s 3★ | %s time | %s money | %s lost"
                                      % (l, l, l, l, l) for l in LEVELS) + " | Ease | Flags |",
             "|---" * (3 + 5 * len(LEVELS)) + "|"]
    for s in range(stages):
        cells = []
        for level in LEVELS:
            row = table[(s, level)]
            cells += ["%.0f%%" % (100 * row["win"]), "%.0f%%" % (100 * row["three"]),
                      "%.0f" % row["time"], "%.0f" % row["money"], "%.0f" % row["lost"]]
        lines.append("| %d | %s | %.2f | %s |" % (s, " | ".join(cells), ease(table, s),
                                                  "; ".join(flags[s]) or "none"))
    flagged = sum(1 for s in range(stages) if flags[s])
    lines += ["", "Flagged stages: %d." % flagged, ""]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def write_plot(path, stages, table):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure, (wins, stars) = plt.subplots(2, 1, figsize=(8, 6), sharex=True)
    # Each level its own marker and width: lines that run together (every level winning
    # everything) stay visible.
    for level, marker, width in zip(LEVELS, "os^", (1.5, 4, 1.5)):
        style = dict(marker=marker, linewidth=width, label=level)
        line, = wins.plot(range(stages), [100 * table[(s, level)]["win"] for s in range(stages)],
                          **style)
        stars.plot(range(stages), [100 * table[(s, level)]["three"] for s in range(stages)],
                   color=line.get_color(), **style)
    stars.plot(range(stages), [100 * ease(table, s) for s in range(stages)],
               color="black", linestyle="--", label="ease")
    for axes, title in ((wins, "Win rate (%)"), (stars, "3-star rate (%)")):
        axes.set_ylabel(title)
        axes.set_ylim(-5, 105)
        axes.legend(loc="lower left")
    stars.set_xlabel("stage")
    stars.set_xticks(range(stages))
    wins.set_title("By roster level")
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
    levels = [level for level in LEVELS if level in args.levels.split(",")]
    if "earned" not in levels:
        parser.error("--levels needs earned, the level every stage is meant for")
    # Refused before the battles rather than after them.
    if (args.report or args.plot) and levels != LEVELS:
        parser.error("the report and the plot need every roster level")
    if args.plot and importlib.util.find_spec("matplotlib") is None:
        parser.error("--plot needs matplotlib, which %s cannot import (Debian: "
                     "python3-matplotlib, for /usr/bin/python3)" % sys.executable)
    stages = stage_count(args.player)
    results, idle = simulate(args.player, stages, args.seeds, args.jobs, levels)
    table = {key: summary(value) for key, value in results.items()}
    flags = flags_of(stages, table, idle, levels)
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
