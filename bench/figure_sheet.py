#!/usr/bin/env python3
"""Prints one table of every performance budget from the benchmarks' JSON output.

Usage: figure_sheet.py DIR — DIR holds one Google Benchmark JSON file per benchmark program
(NAME.json, written with --benchmark_out). Each figure is the median aggregate of the run's
repetitions (or the single run where there is no aggregate). A ratio budget is checked against
its reference measured in the same run. Exits 1 when a figure is over its budget or missing.
"""

import json
import sys
from pathlib import Path


def load(folder):
    """{program: {run name: benchmark record}}, preferring the median aggregate."""
    runs = {}
    for file in sorted(Path(folder).glob("*.json")):
        try:
            records = json.loads(file.read_text()).get("benchmarks", [])
        except (OSError, ValueError):
            continue
        chosen = {}
        for record in records:
            if record.get("error_occurred"):
                continue
            name = record.get("run_name", record.get("name", ""))
            aggregate = record.get("aggregate_name")
            if aggregate == "median" or (aggregate is None and name not in chosen):
                chosen[name] = record
        runs[file.stem] = chosen
    return runs


TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


class Sheet:
    def __init__(self, runs):
        self.runs = runs

    def record(self, program, name):
        for run_name, record in self.runs.get(program, {}).items():
            if run_name == name or run_name.startswith(name + "/"):
                return record
        return None

    def records(self, program, prefix):
        return [r for n, r in self.runs.get(program, {}).items() if n.startswith(prefix)]

    def ms(self, program, name, field="cpu_time"):
        record = self.record(program, name)
        if record is None:
            return None
        return record[field] * TO_MS[record.get("time_unit", "ns")]

    def counter(self, program, name, counter):
        record = self.record(program, name)
        return None if record is None or counter not in record else float(record[counter])


def rows(sheet):
    """(figure, budget text, limit, measured text, value, reference text) for every budget."""
    def fmt(value, unit):
        if value is None:
            return "missing"
        return (f"{value:.0f}" if abs(value) >= 100 else f"{value:.3g}") + " " + unit

    def ratio(value, reference):
        if value is None or reference is None or reference == 0:
            return None
        return value / reference

    out = []

    startup = sheet.ms("startup", "BM_StartupToLoginUI", "real_time")
    out.append(("start-up to the first interactive frame, headless", "<= 150 ms", 150,
                fmt(startup, "ms"), startup, ""))

    app = sheet.counter("window_startup", "BM_WindowStartupAgainstBareWindow", "app_ms")
    bare = sheet.counter("window_startup", "BM_WindowStartupAgainstBareWindow", "bare_ms")
    value = ratio(app, bare)
    out.append(("start-up in a window (Xvfb) / bare SDL window with one line", "<= 1.3 x", 1.3,
                fmt(app, "ms"), value, f"{fmt(bare, 'ms')} -> {fmt(value, 'x')}"))

    frames = {name: sheet.ms(program, name) for program, name in (
        ("catalogue_pool", "BM_ScrollFrame/200"),
        ("catalogue_frame", "BM_CatalogueFrameRedrawn"),
        ("catalogue_frame", "BM_CatalogueFrameScrolling"))}
    known = {n: v for n, v in frames.items() if v is not None}
    worst = max(known.values()) if len(known) == len(frames) else None
    worst_name = max(known, key=known.get) if known else ""
    out.append(("frame CPU with 200 entries (worst of three frames)", "<= 4 ms", 4,
                fmt(worst, "ms"), worst, worst_name))

    scroll_1000 = sheet.ms("catalogue_pool", "BM_ScrollFrame/1000")
    scroll_200 = frames[("BM_ScrollFrame/200")]
    value = ratio(scroll_1000, scroll_200)
    out.append(("scroll frame, 1000 entries / 200 entries", "<= 1.3 x", 1.3,
                fmt(scroll_1000, "ms"), value, f"{fmt(scroll_200, 'ms')} -> {fmt(value, 'x')}"))

    rebuild = sheet.ms("catalogue_pool", "BM_RenderSections/1000")
    out.append(("rebuild of 1000 pooled entries", "<= 2 ms", 2, fmt(rebuild, "ms"), rebuild, ""))

    idle = sheet.counter("startup", "BM_IdleCpuOnMainScene", "cpu_percent")
    out.append(("idle main scene, CPU", "<= 2 % of a core", 2, fmt(idle, "%"), idle, ""))

    p99s = [float(r["p99_us"]) for r in sheet.records("word_grid_layout", "BM_LayOut/")
            if "p99_us" in r]
    p99 = max(p99s) / 1000 if p99s else None
    out.append(("word-grid layout p99, hardest shapes", "<= 1 ms", 1, fmt(p99, "ms"), p99,
                f"{len(p99s)} shapes"))

    rss = sheet.counter("startup", "BM_ResidentMemoryOnHome", "VmRSS_MB")
    out.append(("RSS signed in, catalogue and pictures", "<= 80 MB", 80, fmt(rss, "MB"), rss, ""))

    flow = sheet.counter("sign_in_flow", "BM_SignInToFirstSectionPicture", "app_ms")
    curl = sheet.counter("sign_in_flow", "BM_SignInToFirstSectionPicture", "curl_ms")
    value = ratio(flow, curl)
    out.append(("SMS code check to first section picture / libcurl alone", "<= 1.2 x", 1.2,
                fmt(flow, "ms"), value, f"{fmt(curl, 'ms')} -> {fmt(value, 'x')}"))

    hundred = sheet.ms("server_keepalive", "BM_HundredRequestsOneKeptAliveConnection",
                       "real_time")
    kept = None if hundred is None else hundred / 100
    out.append(("a kept-alive request on medlearn-server", "<= 2 ms", 2, fmt(kept, "ms"), kept,
                ""))
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    table = rows(Sheet(load(sys.argv[1])))
    header = ("figure", "budget", "measured", "reference -> ratio", "")
    lines = [header] + [(f, b, m, r, "missing" if v is None else ("pass" if v <= limit else "FAIL"))
                        for f, b, limit, m, v, r in table]
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    print("== figure sheet (medians of this run)")
    for i, line in enumerate(lines):
        print("  ".join(cell.ljust(width) for cell, width in zip(line, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * width for width in widths))
    failed = [line for line in lines[1:] if line[-1] != "pass"]
    print(f"{len(lines) - 1 - len(failed)} of {len(lines) - 1} budgets met")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
