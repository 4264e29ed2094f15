#!/usr/bin/env python3
"""Prints each speed goal beside the figure the benchmarks measured for it, and whether it is met.

Usage: goals.py results.json
(results.json is Google Benchmark's JSON output; scripts/bench writes it and runs this on it.)
A goal whose benchmark did not run (a filter left it out) is listed as not measured.
"""

import json
import sys

# (benchmark name, counter, comparison, goal, what the figure means)
GOALS = [
    ("BM_FullRedrawHills/manual_time", "frame_copies", "<=", 40, "hills, frame copies"),
    ("BM_FullRedrawDenseTown/manual_time", "frame_copies", "<=", 40, "dense town, frame copies"),
    ("BM_AnimatingMobiles/manual_time", "frame_copies", "<=", 40, "60 animating people, frame copies"),
    ("BM_DenseTownWith20Lights/manual_time", "frame_copies", "<=", 40, "20 lights, frame copies"),
    ("BM_SeeThroughCircleNearWalls/manual_time", "frame_copies", "<=", 40, "see-through circle, frame copies"),
    ("BM_DenseTownWith100ColouredLights/manual_time", "frame_copies", "<=", 60,
     "100 coloured lights, frame copies"),
    ("RleImage/CopyKeyed/800x600/manual_time", "ratio_to_memcpy", ">=", 0.3, "run-length keyed, of memcpy"),
    ("RleImage/Translucent75/800x600/manual_time", "ratio_to_memcpy", ">=", 0.3,
     "run-length translucent, of memcpy"),
    ("RleImage/HueAll/800x600/manual_time", "ratio_to_memcpy", ">=", 0.3, "run-length hued, of memcpy"),
    ("BM_PickingDenseTown/manual_time", "points_per_second", ">=", 300000, "picking, points a second"),
    ("BM_FullReceivePath", "MB/s", ">=", 1000, "receive path, MB/s"),
    ("BM_FullReceivePath", "ratio_to_tree_walk", ">=", 10, "receive path, times the tree walk"),
]


def main() -> int:
    with open(sys.argv[1], encoding="utf-8") as results:
        runs = json.load(results)["benchmarks"]
    figures = {}
    for run in runs:
        if run.get("run_type", "iteration") == "iteration":
            figures[run["name"]] = run
    met_count = 0
    measured = 0
    print(f"{'goal':<40} {'figure':>12} {'goal':>12}  result")
    for name, counter, comparison, goal, meaning in GOALS:
        run = figures.get(name)
        if run is None or counter not in run:
            print(f"{meaning:<40} {'-':>12} {comparison + ' ' + str(goal):>12}  not measured")
            continue
        figure = float(run[counter])
        met = figure <= goal if comparison == "<=" else figure >= goal
        measured += 1
        met_count += 1 if met else 0
        print(f"{meaning:<40} {figure:>12.4g} {comparison + ' ' + str(goal):>12}  {'met' if met else 'NOT MET'}")
    print(f"{met_count} of {measured} measured goals met ({len(GOALS) - measured} not measured)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
