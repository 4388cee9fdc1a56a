#!/usr/bin/env python3
"""Turns the benchmark program's JSON output into the Markdown table of the README's
"Performance" section: scenario | target | measured | ratio | met?"""

import json
import os
import platform
import re
import statistics
import sys
from datetime import datetime, timezone

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def key(name):
    name = re.sub(r"/(iterations|repeats):\d+", "", name)
    return name.replace("/manual_time", "")


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        runs.setdefault(key(b.get("run_name", b["name"])), []).append(b)
    return data.get("context", {}), runs


class Results:
    def __init__(self, runs):
        self.runs = runs

    def error(self, name):
        for b in self.runs.get(name, []):
            if b.get("error_occurred"):
                return b.get("error_message", "error")
        return None if name in self.runs else "not run"

    def seconds(self, name):
        if self.error(name):
            return None
        return statistics.median(b["real_time"] * UNIT[b["time_unit"]] for b in self.runs[name])

    def counter(self, name, counter):
        if self.error(name):
            return None
        return max(b[counter] for b in self.runs[name])


def duration(seconds):
    if seconds is None:
        return "—"
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.1f} ms"
    return f"{seconds * 1e6:.1f} µs"


def machine():
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = ""
    try:
        with open("/proc/meminfo", encoding="utf-8") as f:
            kib = int(f.readline().split()[1])
            memory = f", {kib / 1024 / 1024:.0f} GiB memory"
    except (OSError, ValueError, IndexError):
        pass
    release = ".".join(platform.release().split(".")[:2])
    system = f"{platform.system()} {release}"
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    system = line.split("=", 1)[1].strip().strip('"') + ", " + system
    except OSError:
        pass
    return f"{cpu}, {os.cpu_count()} cores{memory}; {system}"


def main():
    context, runs = load(sys.argv[1])
    r = Results(runs)
    rows = []

    def relative(scenario, target, name, reference, reference_label):
        measured, base = r.seconds(name), r.seconds(reference)
        problem = r.error(name) or r.error(reference)
        if problem:
            rows.append((scenario, f"≤ {target}× {reference_label}", problem, "—", "—"))
            return
        ratio = measured / base
        rows.append((scenario, f"≤ {target}× {reference_label}",
                     f"{duration(measured)} ({reference_label}: {duration(base)})",
                     f"{ratio:.2f}×", "yes" if ratio <= target else "no"))

    def absolute(scenario, target, unit, measured, problem, shown):
        if problem or measured is None:
            rows.append((scenario, f"≤ {target} {unit}", problem or "—", "—", "—"))
            return
        ratio = measured / target
        rows.append((scenario, f"≤ {target} {unit}", shown, f"{ratio:.2f}",
                     "yes" if ratio <= 1 else "no"))

    cli50, cli1g = "BM_CliHarvest/MiB:50/lf:0", "BM_CliHarvest/MiB:1024/lf:0"
    for label, name, floor in (("50 MiB", cli50, "BM_HarvestFloor/MiB:50"),
                               ("1 GiB", cli1g, "BM_HarvestFloor/MiB:1024")):
        relative(f"CLI harvest of {label} into an empty dictionary", 1.5, name, floor,
                 "the floor program")
    relative("CLI harvest of 3 MiB of Russian manual pages with «Словарная форма» and «Только "
             "знаменательные слова» on", 3, "BM_CleanHarvest/clean:1",
             "BM_CleanHarvest/clean:0", "both off")
    relative("The same harvest in the window (offscreen, progress bar)", 1.3,
             "BM_WindowHarvest/MiB:50", cli50, "CLI harvest")
    for label, name in (("50 MiB", cli50), ("1 GiB", cli1g),
                        ("50 MiB with LF line ends (extra)", "BM_CliHarvest/MiB:50/lf:1")):
        peak = r.counter(name, "peak_MiB")
        absolute(f"Harvest peak memory, {label}", 40, "MiB", peak, r.error(name),
                 f"{peak:.1f} MiB" if peak is not None else "")
    warm1m, warm10m = "BM_ExpandWarm/words:1000000", "BM_ExpandWarm/words:10000000"
    warm, looks = r.seconds(warm1m), r.seconds("BM_StatLetterFiles")
    held, watched = r.seconds("BM_LookAtHeldLetterFiles"), r.seconds("BM_LookAtWatchedLetterFiles")
    absolute("Warm expansion, 10 letters, 1,000,000-word dictionary", 20, "µs",
             warm * 1e6 if warm is not None else None, r.error(warm1m),
             f"{duration(warm)} (its status looks alone: {duration(watched)} as it looks, "
             f"the folder by path and the reports of changes once; each file through its "
             f"descriptor instead: {duration(held)}; 10 by full path: {duration(looks)})")
    relative("Warm expansion, 10 letters, 10,000,000-word dictionary", 1.5, warm10m, warm1m,
             "1,000,000 words")
    for words, label in ((1000000, "1,000,000"), (10000000, "10,000,000")):
        relative(f"Cold expansion (first use), 10 letters, {label}-word dictionary", 1.5,
                 f"BM_ExpandCold/words:{words}", f"BM_ReadLetterFiles/words:{words}",
                 "reading the 10 letter files")
    one, many = "BM_CliExpand/abbreviations:1", "BM_CliExpand/abbreviations:10001"
    t1, t2 = r.seconds(one), r.seconds(many)
    per = (t2 - t1) / 10000 if t1 is not None and t2 is not None else None
    absolute("`verbilon-cli expand` of 10,000 abbreviations: each beyond the first", 20, "µs",
             per * 1e6 if per is not None else None, r.error(one) or r.error(many),
             f"{duration(per)} ({duration(t2)} for 10,001, {duration(t1)} for 1)")

    for words, label in ((1000000, "1,000,000"), (10000000, "10,000,000")):
        name = f"BM_ExpandThousand/words:{words}/readOnce:0"
        relative(f"`verbilon-cli expand` of 1,000 abbreviations, {label}-word dictionary", 1.5,
                 name, f"BM_ExpandThousand/words:{words}/readOnce:1",
                 "a program reading each letter file once")

    relative("200 phrases with agreement, starter dictionary", 2, "BM_Phrases/shape:1",
             "BM_Phrases/shape:0", "random words")
    relative("200 phrases shaped as institutions' names, starter dictionary", 2,
             "BM_Phrases/shape:2", "BM_Phrases/shape:0", "random words")
    for shape, label in ((1, "with agreement"), (2, "shaped as an institution's name")):
        relative(f"First phrase {label} of a `verbilon-cli` process, dictionary grown by "
                 "harvesting 3 million words of Russian text", 2,
                 f"BM_CliFirstPhrase/shape:{shape}", "BM_CliFirstPhrase/shape:0",
                 "random words")
    # Each speed-up of the letter index is kept only while it gains at least a tenth on its own
    # scenario, beside the index without it in the same run.
    relative("Speed-up kept: huge-page slot blocks (one pick from each of 10 kept letter files, "
             "10,000,000-word dictionary)",
             0.9, "BM_PickFromKeptFiles/hugePages:1", "BM_PickFromKeptFiles/hugePages:0",
             "without")
    relative("Speed-up kept: first use read through (first pick from each of 10 letter files)",
             0.9, "BM_FirstPicks/readThrough:1", "BM_FirstPicks/readThrough:0", "without")

    relative("The window's start (offscreen): a whole process that shows the main window and ends",
             1.5, "BM_WindowStart/smallest:0", "BM_WindowStart/smallest:1",
             "the smallest Qt program")

    date = context.get("date", datetime.now(timezone.utc).isoformat())
    count = max((len(v) for v in runs.values()), default=0)
    runs_text = "one run each" if count == 1 else f"median of {count} runs each"
    print(f"Measured {date} on {machine()}; {runs_text}.\n")
    print("| scenario | target | measured | ratio | met? |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")

    notes = []
    for name, label in ((cli1g, "CLI harvest"), ("BM_HarvestFloor/MiB:1024", "the floor")):
        seconds = r.seconds(name)
        if seconds:
            notes.append(f"{label} of 1 GiB: {duration(seconds)} ({1024 / seconds:.1f} MiB/s)")
    idle = r.counter(cli50, "idle_peak_MiB")
    if idle is not None:
        notes.append(f"peak memory of `verbilon-cli --version`: {idle:.1f} MiB")
    paints = r.counter("BM_WindowHarvest/MiB:50", "bar_paints")
    if paints is not None:
        notes.append(f"window harvest: {paints:.0f} progress bar paints, "
                     f"{r.counter('BM_WindowHarvest/MiB:50', 'bar_positions'):.0f} positions")
    for words, label in ((1000000, "1M"), (10000000, "10M")):
        cli = r.counter(f"BM_ExpandThousand/words:{words}/readOnce:0", "peak_MiB")
        once = r.counter(f"BM_ExpandThousand/words:{words}/readOnce:1", "peak_MiB")
        if cli is not None and once is not None:
            notes.append(f"peak memory of 1,000 abbreviations on {label} words: {cli:.0f} MiB "
                         f"(the read-once program: {once:.0f} MiB)")
    shaped_peak = r.counter("BM_CliFirstPhrase/shape:2", "peak_MiB")
    if shaped_peak:
        random_peak = r.counter("BM_CliFirstPhrase/shape:0", "peak_MiB")
        notes.append(f"peak memory of `verbilon-cli` making a first shaped phrase on the "
                     f"harvested dictionary, the morphology loaded: {shaped_peak:.1f} MiB "
                     f"(random words: {random_peak:.1f} MiB)")
    loaded, saved = r.seconds("BM_WindowList/save:0"), r.seconds("BM_WindowList/save:1")
    if loaded is not None and saved is not None:
        held = r.counter("BM_WindowList/save:0", "held_per_byte")
        notes.append(f"a list of 1,000,000 phrases in the window: loaded in {duration(loaded)}, "
                     f"saved in {duration(saved)} (the file read and written: "
                     f"{duration(r.seconds('BM_CopyList'))}), {held:.1f} bytes of memory held "
                     f"per byte of the list")
    if notes:
        print("\n" + "; ".join(notes) + ".")


if __name__ == "__main__":
    main()
