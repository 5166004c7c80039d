"""Turns the raw results of bench.sh into one table.

Usage: report.py RESULTS_DIR CORES
Every ratio is taken between figures measured in the same run of bench.sh; "median" is the
median over the runs (or rounds, or pairs) and "spread" their smallest and largest value.
"""

import glob
import json
import os
import statistics
import sys


def values(path):
    """The "name value" lines of a harness output, as a dict of lists."""
    found = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                found.setdefault(parts[0], []).append(float(parts[1]))
    return found


def percentile(data, p):
    data = sorted(data)
    return data[min(len(data) - 1, int(round(p / 100 * (len(data) - 1))))]


def spread(data, fmt):
    return f"{fmt(min(data))} .. {fmt(max(data))}"


def main():
    results, cores = sys.argv[1], sys.argv[2]
    rows = []

    def row(figure, game, against, ratio, spread_text, target, ok):
        rows.append((figure, game, against, ratio, spread_text, target,
                     "ok" if ok else "MISSED"))

    ms = lambda v: f"{v:.1f} ms"
    r2 = lambda v: f"{v:.2f}"
    r4 = lambda v: f"{v:.4f}"

    # The goals: each figure against its counterpart measured beside it.
    startup_goal = {"offscreen": 1.15, "xcb": 1.10, "windows": None}
    memory_goal = 1.07
    tick_goal = 1.20
    # A million rows is decades of daily play: read on one thread in well under what a player
    # notices as a wait.
    history_goal_ms = 100

    for platform, label in (("offscreen", "offscreen"), ("xcb", "xcb"),
                            ("windows", "Windows build under Wine")):
        rounds = sorted(glob.glob(os.path.join(results, f"startup-{platform}-*.json")))
        if not rounds:
            continue
        # The game, the one-label reference and, where it was measured, the floor.
        times = {}
        for path in rounds:
            with open(path) as f:
                found = json.load(f)["results"]
            for name, result in zip(("game", "reference", "floor"), found):
                times.setdefault(name, []).append(result["times"])
        goal = startup_goal[platform]
        for against in ("reference", "floor"):
            if against not in times:
                continue
            ratios = [statistics.median(g) / statistics.median(a)
                      for g, a in zip(times["game"], times[against])]
            ratio = statistics.median(ratios)
            flat = lambda name: [t for run in times[name] for t in run]
            if against == "reference":
                figure, target, ok = (f"Start-up to first paint, {label}",
                                      f"<= {goal:.2f}" if goal else "-",
                                      goal is None or ratio <= goal)
            else:
                figure, target, ok = (f"Start-up to first paint, {label}, against the floor",
                                      "-", True)
            row(figure, ms(1000 * statistics.median(flat("game"))),
                ms(1000 * statistics.median(flat(against))) + f" {against}", r2(ratio),
                spread(ratios, r2), target, ok)

    for platform in ("offscreen", "xcb"):
        game_path = os.path.join(results, f"memory-{platform}-game.txt")
        if not os.path.exists(game_path):
            continue
        read = lambda p: [float(line) for line in open(p) if line.strip().isdigit()]
        game = read(game_path)
        ref = read(os.path.join(results, f"memory-{platform}-reference.txt"))
        ratios = [g / r for g, r in zip(game, ref)]
        ratio = statistics.median(ratios)
        row(f"Peak resident memory, {platform}", f"{statistics.median(game) / 1024:.1f} MiB",
            f"{statistics.median(ref) / 1024:.1f} MiB reference", r2(ratio),
            spread(ratios, r2), f"<= {memory_goal:.2f}", ratio <= memory_goal)
        floor_path = os.path.join(results, f"memory-{platform}-floor.txt")
        if os.path.exists(floor_path):
            floor = read(floor_path)
            ratios = [g / r for g, r in zip(game, floor)]
            row(f"Peak resident memory, {platform}, against the floor",
                f"{statistics.median(game) / 1024:.1f} MiB",
                f"{statistics.median(floor) / 1024:.1f} MiB floor",
                r2(statistics.median(ratios)), spread(ratios, r2), "-", True)

    for platform in ("offscreen", "xcb"):
        game_path = os.path.join(results, f"idle-{platform}-game.txt")
        if not os.path.exists(game_path):
            continue
        # Each run of the harness appends its lines: the lists hold every run.
        game = values(game_path)
        ref = values(os.path.join(results, f"idle-{platform}-reference.txt"))
        seconds = int(game["idle_seconds"][0])
        show = lambda v: (f"{max(v['idle_cpu_ms']):.2f} ms CPU, {int(max(v['idle_wakeups']))} "
                          f"wakeups, {int(max(v['idle_events']))} events")
        quiet = max(game["idle_wakeups"]) <= 0 and max(game["idle_events"]) <= 0
        runs = len(game["idle_seconds"])
        row(f"Idle title screen for {seconds} s, {platform} (most of any run)", show(game),
            show(ref) + " reference", "-", f"{runs} runs",
            "0 wakeups, 0 events in every run", quiet)

    for load, limit in (("idle", 0.002), ("loaded", 0.01)):
        paths = sorted(glob.glob(os.path.join(results, f"clock-{load}-*.txt")))
        if not paths:
            continue
        runs = [values(p) for p in paths]
        bare = [values(p.replace("clock-", "bare-")) for p in paths]
        label = "idle machine" if load == "idle" else f"all {cores} cores busy"
        first = lambda r, name: r[name][0]
        real = [first(r, "clock_real_s") for r in runs]
        ratios = [first(r, "clock_real_s") / (first(r, "clock_ticks") / 10) for r in runs]
        bare_real = statistics.median(first(r, "bare_real_s") for r in bare)
        ticks_right = all(first(r, "clock_ticks") == 600 for r in runs)
        ratio = statistics.median(ratios)
        row(f"Real time of 600 ticks (1-minute run), {label}", f"{statistics.median(real):.3f} s",
            f"60 s nominal; bare timer {bare_real:.3f} s", r4(ratio), spread(ratios, r4),
            f"within {limit * 100:g} %", ticks_right and abs(ratio - 1) <= limit)

        gaps = [first(r, "clock_max_gap_ms") for r in runs]
        bare_gap = max(first(r, "bare_max_gap_ms") for r in bare)
        row(f"Largest gap between two ticks, {label}", ms(max(gaps)),
            f"100 ms nominal; bare timer {bare_gap:.1f} ms", r2(max(gaps) / 100),
            spread([g / 100 for g in gaps], r2), "<= 150 ms" if load == "idle" else "-",
            load != "idle" or max(gaps) <= 150)

        cpu = [first(r, "clock_cpu_per_tick_ms") for r in runs]
        bare_cpu = [first(r, "bare_cpu_per_tick_ms") for r in bare]
        cpu_ratios = [c / b for c, b in zip(cpu, bare_cpu)]
        handler = max(first(r, "clock_max_handler_ms") for r in runs)
        cpu_ratio = statistics.median(cpu_ratios)
        row(f"CPU per tick (slowest handler {handler:.2f} ms), {label}",
            f"{statistics.median(cpu):.3f} ms",
            f"bare timer and bar {statistics.median(bare_cpu):.3f} ms", r2(cpu_ratio),
            spread(cpu_ratios, r2), f"<= {tick_goal:.2f}", cpu_ratio <= tick_goal)

    keys_path = os.path.join(results, "keys.txt")
    if os.path.exists(keys_path):
        keys = values(keys_path)
        for name, what in (("key_text_ms", "text changed"), ("key_paint_ms", "repainted")):
            data = keys[name]
            p95 = percentile(data, 95)
            row(f"Key to input line {what} ({len(data)} keys)",
                f"{statistics.median(data):.3f} ms", f"p95 {p95:.3f} ms", "-",
                f"{min(data):.3f} .. {max(data):.3f} ms", "p95 < 5 ms", p95 < 5)

    for rows_count, label in ((1000000, "1 million"), (10000000, "10 million")):
        paths = {m: os.path.join(results, f"history-{rows_count}-{m}.txt")
                 for m in ("bytes", "read", "screen")}
        if not all(os.path.exists(p) for p in paths.values()):
            continue
        got = {m: values(p) for m, p in paths.items()}
        megabytes = got["bytes"]["history_bytes"][0] / 1e6
        bare = got["bytes"]["bytes_median_ms"][0]
        million = rows_count == 1000000
        for mode, what in (("read", "read into the summary"), ("screen", "history screen opened")):
            median = got[mode][f"{mode}_median_ms"][0]
            if not million:
                target, ok = "-", True
            elif mode == "read":
                target, ok = f"<= {history_goal_ms} ms", median <= history_goal_ms
            else:
                target, ok = "< 1000 ms", median < 1000
            row(f"History, {label} rows ({megabytes:.0f} MB), {what}", ms(median),
                f"bare read {ms(bare)}", f"{median / bare:.1f}",
                f"{ms(got[mode][f'{mode}_min_ms'][0])} .. {ms(got[mode][f'{mode}_max_ms'][0])}",
                target, ok)
            peak = got[mode]["rss_peak_kb"][0] / 1024
            before = got[mode]["rss_before_kb"][0] / 1024
            row(f"History, {label} rows, peak memory ({what})", f"{peak:.1f} MB",
                f"{before:.1f} MB before reading", r2(peak / before), "-", "-", True)

    one_core = {m: os.path.join(results, f"history-1000000-one-core-{m}.txt")
                for m in ("bytes", "screen")}
    if all(os.path.exists(p) for p in one_core.values()):
        got = {m: values(p) for m, p in one_core.items()}
        median = got["screen"]["screen_median_ms"][0]
        bare = got["bytes"]["bytes_median_ms"][0]
        row("History, 1 million rows, history screen with the memory schedule, one core",
            ms(median), f"bare read {ms(bare)}", f"{median / bare:.1f}",
            f"{ms(got['screen']['screen_min_ms'][0])} .. {ms(got['screen']['screen_max_ms'][0])}",
            "< 100 ms", median < 100)

    header = ("Figure", "Sorobina", "Against", "Ratio", "Spread (min .. max)", "Target", "")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    main()
