#!/usr/bin/env python3
"""Balance report of the stages: enemy health against the damage a sensible roster can buy.

Reads the plain configuration XML (default: the repository's assets/Config) and, for every stage,
plays an expected-value battle: enemies arrive as the spawn plan says (each set's mean gap), coins
are collected as enemies fall, and the player buys fighters on the free cells of the open lanes
whenever a card is ready and affordable, strongest value first. The roster and its levels follow
the campaign: the lines unlocked by earlier stages, upgraded with the two-star prizes won so far.

    tools/balance/balance.py [--config DIR] [--stars 1|2|3] [--units]

A stage is winnable when, at every moment, the damage the deployed fighters can have dealt by the
time an enemy reaches the front row covers the health that has arrived ("margin" >= 1). The curve
rises when each stage sends at least the enemy health of the last earlier stage with as many open
lanes (a closed lane makes a stage smaller, not easier). The report fails on either fault.
"""

import argparse
import math
import os
import sys
import xml.etree.ElementTree as ET

ROSTER = [1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000]
SCRAMBLE_MARKER = b"!T@H#E$n%c"

# What one attack of each unit type does, as its skeleton and effects are made: shots (or
# strikes) per attack, magazine bullets spent per attack, the share of shots that meet an enemy
# of the unit's own lane, and the mean number of enemies one hit hurts.
ATTACK = {
    1: dict(shots=2, spent=1, lane=1.0, area=1.0),   # Gun1: "fire1" + "fire2"
    2: dict(shots=4, spent=1, lane=1.0, area=1.0),   # Gun2: two barrels on both events
    9: dict(shots=2, spent=1, lane=1.0, area=1.0),   # Gatling1: "fire1" + "fire2"
    10: dict(shots=2, spent=1, lane=1.0, area=1.0),
    5: dict(shots=1, spent=1, lane=1.0, area=1.0),   # snipers: one event per attack
    6: dict(shots=1, spent=1, lane=1.0, area=1.0),
    13: dict(shots=1, spent=1, lane=1.0, area=1.6),  # rockets: blast over a crowd
    14: dict(shots=1, spent=1, lane=1.0, area=1.8),
    7: dict(shots=3, spent=1, lane=0.6, area=1.0),   # Split1: straight, +30, -30 (others lanes)
    8: dict(shots=4, spent=1, lane=0.7, area=1.0),   # Split2: two straight, up, down
    3: dict(shots=1, spent=0, lane=1.0, area=1.2),   # shields strike the whole ray
    4: dict(shots=1, spent=0, lane=1.0, area=1.2),
    11: dict(shots=3, spent=0, lane=1.0, area=1.4),  # "Fire": three events per effect
    12: dict(shots=3, spent=0, lane=1.0, area=1.4),
    15: dict(shots=3, spent=3, lane=1.0, area=1.4),  # "Laser": three events, a bullet each
    16: dict(shots=3, spent=3, lane=1.0, area=1.4),
}
NO_BULLET_TYPES = {3, 4, 11, 12, 15, 16}
# Short family names for the roster column; the evolved kind carries a "+".
FAMILY = {1: "gun", 9: "gat", 3: "shd", 5: "snp", 13: "rkt", 7: "spl", 11: "fir", 15: "lsr"}

EFFICIENCY = 0.6     # misses, overkill, idle time while the lane in front is empty
RELOAD_DELAY = 2.5   # seconds lost per empty magazine: the player's tap and the animation
START_DELAY = 1.0    # the "start" animation after placing
FRONT_X = 300.0      # where enemies meet the front row (column 3)
HITTABLE_X = 720.0   # enemies take shapes once they walk in past the right edge
KILL_X = 520.0       # where an enemy typically falls and drops its coins
SPAWN_X = 770.0
STEP = 0.25


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(SCRAMBLE_MARKER):
        sys.exit("%s is scrambled; run on the plain files (assets/Config)" % path)
    return ET.fromstring(data)


def floats(text):
    return [float(v) for v in text.split(",")] if text else []


class Config:
    def __init__(self, folder):
        f = lambda name: load(os.path.join(folder, name))
        self.units = {int(e.get("id")): e for e in f("UnitConfig.xml")}
        self.bullets = {int(e.get("id")): e for e in f("BulletConfig.xml")}
        self.enemies = {int(e.get("id")): e for e in f("EnemyConfig.xml")}
        self.upgrades = {int(e.get("id")): e for e in f("UnitUpgradeConfig.xml")}
        self.spawns = {int(e.get("id")): e for e in f("SpawnConfig.xml")}
        self.stages = list(f("StageConfig.xml"))

    def dps(self, unit_id):
        """Expected damage per second of one fighter against its lane."""
        u = self.units[unit_id]
        kind = int(u.get("type"))
        a = ATTACK[kind]
        if kind in NO_BULLET_TYPES:
            damage = float(u.get("damage", 0))
        else:
            damage = float(self.bullets[int(u.get("bulletID"))].get("damage"))
        attack_time = float(u.get("attackTime"))
        raw = a["shots"] * a["lane"] * a["area"] * damage / attack_time
        magazine = int(u.get("bulletNum", 0))
        if magazine <= 0 or a["spent"] == 0:
            return raw
        firing = math.ceil(magazine / a["spent"]) * attack_time
        return raw * firing / (firing + RELOAD_DELAY)


def line_state(cfg, stage_index, stars):
    """The roster entries (upgrade ids) before a stage: unlocks of earlier stages, and upgrades
    bought with the prizes of earlier wins, the cheapest step first."""
    entries = list(ROSTER)
    gold = 0
    prize_key = {3: "prize1", 2: "prize2", 1: "prize3"}[stars]
    for s in range(stage_index):
        st = cfg.stages[s]
        gold += int(st.get(prize_key))
        unlock = int(st.get("unlockUnit", 0))
        if unlock in entries:
            entries[entries.index(unlock)] = int(cfg.upgrades[unlock].get("nextID"))
        while True:
            # evolve whatever can evolve, it is free
            for i, e in enumerate(entries):
                r = cfg.upgrades[e]
                if int(r.get("unitID", 0)) > 0 and int(r.get("evolutionID", 0)) > 0:
                    entries[i] = int(r.get("evolutionID"))
            steps = [(int(cfg.upgrades[e].get("cost")), i) for i, e in enumerate(entries)
                     if int(cfg.upgrades[e].get("unitID", 0)) > 0
                     and int(cfg.upgrades[e].get("nextID", 0)) > 0]
            steps = [step for step in steps if step[0] <= gold]
            if not steps:
                break
            cost, i = min(steps)
            gold -= cost
            entries[i] = int(cfg.upgrades[entries[i]].get("nextID"))
    return entries, gold


def arrivals(cfg, plan):
    """(spawn time, enemy id, weight) of the plan's expected enemies, waves at their own time."""
    out = []
    for wave in plan:
        start = float(wave.get("time"))
        wave_duration = float(wave.get("duration"))
        for st in wave:
            delay = float(st.get("delay"))
            duration = float(st.get("duration", 0))
            if duration <= 0:
                duration = wave_duration
            lo, hi = (floats(st.get("time")) + [0, 0])[:2]
            gap = max((lo + hi) / 2, 1 / 60)
            ids = [int(v) for v in st.get("enemyID").split(",")]
            t = delay
            while t < duration:
                for i in ids:
                    out.append((start + t, i, 1.0 / len(ids)))
                t += gap
    return sorted(out)


def battle(cfg, stage_index, entries):
    st = cfg.stages[stage_index]
    plan = cfg.spawns[int(st.get("spawnID"))]
    closed = [int(v) for v in (st.get("disRoad") or "0").split(",")] + [0, 0, 0]
    open_lanes = sum(1 for v in closed[:3] if v == 0)
    cells = 4 * open_lanes
    cards = []
    for e in entries:
        unit_id = int(cfg.upgrades[e].get("unitID", 0))
        if unit_id in cfg.units:
            u = cfg.units[unit_id]
            cards.append(dict(unit=unit_id, cost=int(u.get("cost")), cool=float(u.get("coolDown")),
                              dps=cfg.dps(unit_id), ready=0.0))
    enemies = arrivals(cfg, plan)
    hp_total = sum(float(cfg.enemies[i].get("life")) * w for _, i, w in enemies)
    coins = sorted((t + (SPAWN_X - KILL_X) / float(cfg.enemies[i].get("moveSpeed")),
                    int(cfg.enemies[i].get("money")) * w) for t, i, w in enemies)
    speed = sum(float(cfg.enemies[i].get("moveSpeed")) * w for _, i, w in enemies) / max(
        1e-9, sum(w for _, _, w in enemies))
    lag = (SPAWN_X - FRONT_X) / speed
    end = max(t for t, _, _ in enemies) + lag
    money = float(st.get("initMoney"))
    coin_total = sum(m for _, m in coins)
    placed = []  # (time, dps)
    t, ci = 0.0, 0
    dealt = []  # damage capacity by time
    capacity = 0.0
    while t <= end + STEP:
        while ci < len(coins) and coins[ci][0] <= t:
            money += coins[ci][1]
            ci += 1
        while len(placed) < cells:
            ready = [c for c in cards if c["ready"] <= t and c["cost"] <= money]
            if not ready:
                break
            best = max(ready, key=lambda c: c["dps"] / math.sqrt(c["cost"]))
            # Save up for a clearly stronger card that is cooling or just out of reach.
            better = [c for c in cards if c["dps"] / math.sqrt(c["cost"]) >
                      1.3 * best["dps"] / math.sqrt(best["cost"]) and c["cost"] <= money + 40]
            if better:
                break
            money -= best["cost"]
            best["ready"] = t + best["cool"]
            placed.append((t, best["dps"]))
        capacity += sum(d for p, d in placed if t - p >= START_DELAY) * EFFICIENCY * STEP
        dealt.append((t, capacity))
        t += STEP

    def capacity_at(time):
        k = min(len(dealt) - 1, max(0, int(time / STEP)))
        return dealt[k][1]

    margin = float("inf")
    arrived = 0.0
    for ts, i, w in enemies:
        arrived += float(cfg.enemies[i].get("life")) * w
        margin = min(margin, capacity_at(ts + lag) / arrived)
    dps_at = lambda time: sum(d for p, d in placed if p <= time)
    return dict(lanes=open_lanes, count=sum(w for _, _, w in enemies), hp=hp_total,
                end=end, init=int(st.get("initMoney")), coins=coin_total, units=len(placed),
                dps30=dps_at(30), dps_end=dps_at(end), margin=margin,
                ratio=capacity_at(end) / hp_total,
                kinds=sorted({int(cfg.enemies[i].get("type")) for _, i, _ in enemies}))


def describe(cfg, entries):
    out = []
    for e in entries:
        r = cfg.upgrades[e]
        unit_id = int(r.get("unitID", 0))
        if unit_id > 0:
            kind = int(cfg.units[unit_id].get("type"))
            name = FAMILY.get(kind) or FAMILY[kind - 1] + "+"
            out.append("%s%s" % (name, r.get("level")))
    return " ".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--config", default=os.path.join(here, "..", "..", "assets", "Config"))
    parser.add_argument("--stars", type=int, default=2, choices=[1, 2, 3],
                        help="stars assumed for every earlier win (decides the gold)")
    parser.add_argument("--units", action="store_true", help="also list every fighter's dps")
    args = parser.parse_args()
    cfg = Config(args.config)

    if args.units:
        print("unit  type  cost  cool  life  dps")
        for unit_id in sorted(cfg.units):
            u = cfg.units[unit_id]
            print("%4d  %4s  %4s  %4s  %4s  %5.1f" % (unit_id, u.get("type"), u.get("cost"),
                                                     u.get("coolDown"), u.get("life"),
                                                     cfg.dps(unit_id)))
        print()

    print("stage lanes enemies kinds              hp     end  init coins units dps@30 dps@end "
          "margin ratio  roster (family and level)")
    failures = 0
    last_by_lanes = {}  # open lanes -> (stage number, enemy health)
    for s in range(len(cfg.stages)):
        entries, _ = line_state(cfg, s, args.stars)
        r = battle(cfg, s, entries)
        flag = "" if r["margin"] >= 1.0 else "  <-- not winnable"
        failures += r["margin"] < 1.0
        before = last_by_lanes.get(r["lanes"])
        if before is not None and r["hp"] < before[1]:
            flag += "  <-- easier than stage %d" % before[0]
            failures += 1
        last_by_lanes[r["lanes"]] = (s + 1, r["hp"])
        print("%5d %5d %7.0f %-17s %7.0f %6.0f %5d %5.0f %5d %6.0f %7.0f %6.2f %5.2f  %s%s" % (
            s + 1, r["lanes"], r["count"], ",".join(map(str, r["kinds"])), r["hp"], r["end"],
            r["init"], r["coins"], r["units"], r["dps30"], r["dps_end"], r["margin"], r["ratio"],
            describe(cfg, entries), flag))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
