#!/usr/bin/python3
"""Speed of lomaris-plan on a table of 100,000 leaves, beside the same calculation done with
numpy's business-day functions on the same settings (the shipped default calc.cfg).

usage: plan_bench.py BUILD_DIR

The whole process is timed: reading the table, planning every leave, writing the plan; with
the shipped production calendar, as an installation runs it, and without it, as numpy
computes it (a weekmask cannot name one working Saturday). numpy works on arrays already in
memory, so it is timed alone and again with the reading of the table by Python's csv module.
numpy's results are checked against the plan without the production calendar, row by row: a
difference is a fault in one of the two, and the benchmark fails.
"""
import calendar
import csv
import datetime
import os
import random
import subprocess
import sys
import tempfile
import time

import numpy as np

ROWS = 100_000
RUNS = 5
BIG_ROWS = 1_000_000  # the same per-row work ten times over: memory must stay flat

WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
NOTE_START = "Начало отпуска установлено на выходной или праздничный день."
NOTE_END = "Конец отпуска установлен на выходной или праздничный день."
NOTE_WEEKEND_HOLIDAY = "В период отпуска попадает праздничный день, выпадающий на выходной день."
NOTE_HOLIDAY = "В период отпуска попадает праздничный день."


def read_settings(build):
    """The settings of the run folder, as lomaris-settings prints them."""
    text = subprocess.run(
        [os.path.join(build, "tools", "lomaris-settings"), "print",
         os.path.join(build, "run", "calc.cfg")],
        check=True, capture_output=True, text=True).stdout
    include_days_off, weekend, holidays = False, set(), []
    for line in text.splitlines():
        words = line.split("#")[0].split()
        if words[:1] == ["include-days-off"]:
            include_days_off = words[1] == "yes"
        elif words[:1] == ["weekday"] and words[2] == "off":
            weekend.add(WEEKDAYS.index(words[1]))
        elif words[:1] == ["holiday"] and words[2] == "in-force":
            day, month = words[1].split(".")
            holidays.append((int(month), int(day)))
    return include_days_off, weekend, holidays


def write_table(path, rows, seed):
    generator = random.Random(seed)
    start = datetime.date(2020, 1, 1).toordinal()
    with open(path, "w", encoding="utf-8", newline="") as table:
        table.write("name,department,first_day,days\r\n")
        for i in range(rows):
            first = datetime.date.fromordinal(start + generator.randrange(11 * 365))
            days = generator.choice((14, 14, 28, 7, 3, 10, 21)) if i % 50 else generator.randrange(1, 2800)
            table.write(f"Сотрудник {i},Отдел {i % 17},{first.isoformat()},{days}\r\n")


def run_plan(build, table, plan, *options):
    """Wall and CPU seconds and peak memory (KiB) of one run."""
    probe = os.path.join(build, "bench", "plan_rusage")
    tool = os.path.join(build, "tools", "lomaris-plan")
    with open(table, "rb") as stdin, open(plan, "wb") as stdout:
        process = subprocess.run([probe, tool, "--dir", os.path.join(build, "run"), *options],
                                 stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, text=True)
    if process.returncode != 0:
        sys.exit(f"plan_bench: lomaris-plan failed on {table}: {process.stderr}")
    wall, user, system, memory = process.stderr.split()[-4:]
    return float(wall), float(user) + float(system), int(memory)


def read_leaves(table):
    first, days = [], []
    with open(table, encoding="utf-8", newline="") as rows:
        for row in csv.DictReader(rows):
            first.append(row["first_day"])
            days.append(int(row["days"]))
    return np.array(first, dtype="datetime64[D]"), np.array(days, dtype=np.int64)


def numpy_plan(first, days, include_days_off, weekend, holidays):
    """The leaves with numpy: a counted day is a business day of the counting calendar."""
    # numpy's week starts on Monday; the settings number Sunday 0.
    weekmask = [0 if (day + 1) % 7 in weekend else 1 for day in range(7)]
    years = range(int(str(first.min())[:4]) - 1, int(str(first.max())[:4]) + 13)
    # Holidays are dated in the current year when the settings are read: a 29 February
    # then is one only when the current year has it.
    if not calendar.isleap(datetime.date.today().year):
        holidays = [h for h in holidays if h != (2, 29)]
    dated = [datetime.date(y, m, d) for y in years for (m, d) in holidays
             if (m, d) != (2, 29) or calendar.isleap(y)]
    on_weekend = [h for h in dated if (h.isoweekday() % 7) in weekend]
    working = np.busdaycalendar(weekmask=weekmask, holidays=dated)
    counting = np.busdaycalendar(weekmask=[1] * 7 if include_days_off else weekmask,
                                 holidays=dated)

    n = np.clip(days, 1, 2800)
    # Rolled forward, a first day that is not counted becomes the first counted day.
    last = np.busday_offset(first, n - 1, roll="forward", busdaycal=counting)
    last_working = np.busday_offset(first, -1, roll="forward", busdaycal=working)
    first_working = np.busday_offset(last, 1, roll="backward", busdaycal=working)
    start_off = ~np.is_busday(first, busdaycal=working)
    end_off = ~np.is_busday(last, busdaycal=working)
    length = (last - first).astype(np.int64) + 1
    holiday_within = np.busday_count(first, last + 1, weekmask=[1] * 7, holidays=dated) < length
    weekend_holiday = np.busday_count(first, last + 1, weekmask=[1] * 7,
                                      holidays=on_weekend) < length
    return last, last_working, first_working, n, start_off, end_off, holiday_within, weekend_holiday


def check(plan_path, planned):
    last, last_working, first_working, n, start_off, end_off, within, on_weekend = planned
    with open(plan_path, encoding="utf-8-sig", newline="") as rows:
        reader = csv.reader(rows)
        header = next(reader)
        at = {name: i for i, name in reversed(list(enumerate(header)))}
        counted = len(header) - 1 - header[::-1].index("days")
        wrong = 0
        for i, row in enumerate(reader):
            notes = [NOTE_START] * bool(start_off[i]) + [NOTE_END] * bool(end_off[i])
            if on_weekend[i]:
                notes.append(NOTE_WEEKEND_HOLIDAY)
            elif within[i]:
                notes.append(NOTE_HOLIDAY)
            expected = [str(last[i]), str(last_working[i]), str(first_working[i]), str(n[i]),
                        " | ".join(notes)]
            got = [row[at["last_day"]], row[at["last_working_day"]],
                   row[at["first_working_day"]], row[counted], row[at["notes"]]]
            if got != expected:
                if wrong < 3:
                    print(f"  row {i + 2}: lomaris-plan {got}, numpy {expected}")
                wrong += 1
    return wrong


def best(function, runs=RUNS):
    """The least wall and CPU seconds of a few calls, and the result."""
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        result = function()
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)
    return min(walls), min(cpus), result


def figures(rows, wall, cpu):
    return f"{wall:.3f} s wall, {cpu:.3f} s CPU: {rows / wall:,.0f} rows/s ({rows / cpu:,.0f} per CPU second)"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    include_days_off, weekend, holidays = read_settings(build)

    with tempfile.TemporaryDirectory() as scratch:
        table = os.path.join(scratch, "leaves.csv")
        plan = os.path.join(scratch, "plan.csv")
        write_table(table, ROWS, seed=12)

        def best_runs(*options):
            runs = [run_plan(build, table, plan, *options) for _ in range(RUNS)]
            return (min(run[0] for run in runs), min(run[1] for run in runs),
                    max(run[2] for run in runs))

        wall, cpu, memory = best_runs()
        plain_wall, plain_cpu, plain_memory = best_runs("--production-calendar", "off")

        read_wall, read_cpu, (first, days) = best(lambda: read_leaves(table))
        numpy_wall, numpy_cpu, planned = best(
            lambda: numpy_plan(first, days, include_days_off, weekend, holidays))
        wrong = check(plan, planned)

        big_table = os.path.join(scratch, "big.csv")
        write_table(big_table, BIG_ROWS, seed=13)
        big_wall, big_cpu, big_memory = run_plan(build, big_table, plan)

    print(f"lomaris-plan, whole process (read the table, plan, write the plan), best of {RUNS}:")
    print(f"  {ROWS} leaves: {figures(ROWS, wall, cpu)}, peak memory {memory / 1024:.1f} MiB")
    print(f"  {BIG_ROWS} leaves: {figures(BIG_ROWS, big_wall, big_cpu)}, "
          f"peak memory {big_memory / 1024:.1f} MiB")
    print(f"  {ROWS} leaves without the production calendar: {figures(ROWS, plain_wall, plain_cpu)}, "
          f"peak memory {plain_memory / 1024:.1f} MiB")
    print(f"numpy {np.__version__} busday_offset, is_busday, busday_count on the same {ROWS} leaves:")
    print(f"  arrays in memory: {figures(ROWS, numpy_wall, numpy_cpu)}")
    print(f"  with reading the table (csv module): "
          f"{figures(ROWS, read_wall + numpy_wall, read_cpu + numpy_cpu)}")
    if wrong:
        sys.exit(f"plan_bench: numpy and lomaris-plan differ on {wrong} of {ROWS} rows")
    print(f"  same last days, working days, lengths and notes as lomaris-plan without the "
          f"production calendar on all {ROWS} rows")


if __name__ == "__main__":
    main()
