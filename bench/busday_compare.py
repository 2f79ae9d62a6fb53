#!/usr/bin/python3
"""The recalculation's worst cases beside numpy's business-day functions on the same leaves.

Reads the Google Benchmark JSON that lomaris_bench wrote in this run, times numpy on the
same calendar (Saturday and Sunday off, the same 20 holidays, expanded over the years the
leaves cover) and prints both with their ratio. numpy does the date arithmetic alone; the
program's figure is a whole recalculation, with the last and first working days and the
notes text.
"""
import json
import sys
import timeit

import numpy as np

HOLIDAYS = [(1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (1, 6), (1, 7), (1, 8), (2, 23), (3, 8),
            (4, 12), (5, 1), (5, 9), (6, 12), (6, 22), (8, 22), (9, 1), (11, 4), (11, 7),
            (12, 31)]
dates = np.array([f"{y:04d}-{m:02d}-{d:02d}" for y in range(2024, 2038) for m, d in HOLIDAYS],
                 dtype="datetime64[D]")
workweek = np.busdaycalendar(weekmask="1111100", holidays=dates)
everyday = np.busdaycalendar(weekmask="1111111", holidays=dates)
first, last = np.datetime64("2024-06-03"), np.datetime64("2034-06-02")
after = last + 1


def duration_2800():
    # The last day of a leave of 2800 working days from its first day.
    return np.busday_offset(first, 2799, roll="forward", busdaycal=workweek)


def count_ten_years():
    return np.busday_count(first, after, busdaycal=workweek)


def holidays_ten_years():
    # Whether a holiday falls in the leave, and whether one falls on a weekend day.
    inside = (after - first).astype(int) - np.busday_count(first, after, busdaycal=everyday)
    on_weekend = (np.busday_count(first, after, weekmask="0000011")
                  - np.busday_count(first, after, weekmask="0000011", holidays=dates))
    return inside, on_weekend


def microseconds(fn):
    runs = 20000
    return min(timeit.repeat(fn, number=runs, repeat=5)) / runs * 1e6


def main(path):
    with open(path, encoding="utf-8") as f:
        ours = {b["name"]: b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"}
    cases = [("DurationOf2800", duration_2800), ("CountTenYears", count_ten_years),
             ("HolidayNotesTenYears", holidays_ten_years)]
    print(f"\n{'worst case':24}{'lomaris µs':>12}{'numpy µs':>12}{'ratio':>8}   (numpy {np.__version__})")
    for name, fn in cases:
        if name not in ours:
            continue
        mine = ours[name]["real_time"]
        theirs = microseconds(fn)
        print(f"{name:24}{mine:12.3f}{theirs:12.3f}{mine / theirs:8.3f}")
    print("lomaris: a whole recalculation with its notes; numpy: the date arithmetic alone")


if __name__ == "__main__":
    main(sys.argv[1])
