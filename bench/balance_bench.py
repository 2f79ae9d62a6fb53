#!/usr/bin/python3
"""Speed and peak memory of lomaris-plan balance on a table of 100,000 people with their
events: hire rows, leaves, unpaid leaves, absences and child-care leaves over up to twenty
years, on the settings of the run folder (the shipped default calc.cfg).

usage: balance_bench.py BUILD_DIR

The whole process is timed: reading the table, working out every leave of it with the
calendar, every person's working years and balance, and writing the answer; on a date, by
working year, and on leaving. Each answer must have a row for every person (or working year):
a person missing is a fault, and the benchmark fails.
"""
import datetime
import os
import random
import subprocess
import sys
import tempfile

PEOPLE = 100_000
RUNS = 3
ON = "2025-06-30"


def write_table(path, people, seed):
    """Rows in a shuffled order of people, as a table put together by hand is; returns the
    number of event rows."""
    generator = random.Random(seed)
    start = datetime.date(2005, 1, 1).toordinal()
    end = datetime.date(2025, 6, 1).toordinal()
    rows = []
    for i in range(people):
        hire = start + generator.randrange(end - start - 200)
        number = str(100000 + i)
        name = f"Сотрудник {i}"
        annual = generator.choice((28, 28, 28, 31, 36, 44))
        rows.append(f"{name},{number},{iso(hire)},{annual},,,,")
        day = hire + generator.randrange(190, 300)
        while day < end:
            roll = generator.random()
            if roll < 0.75:
                days = generator.choice((14, 14, 7, 28, 10, 3))
                rows.append(f"{name},{number},,,leave,{iso(day)},,{days}")
                day += days + generator.randrange(120, 300)
            elif roll < 0.9:
                length = generator.randrange(1, 30)
                rows.append(f"{name},{number},,,unpaid,{iso(day)},{iso(day + length - 1)},")
                day += length + generator.randrange(30, 200)
            elif roll < 0.97:
                length = generator.randrange(1, 4)
                rows.append(f"{name},{number},,,absence,{iso(day)},{iso(day + length - 1)},")
                day += length + generator.randrange(30, 200)
            else:
                length = generator.randrange(300, 1095)
                rows.append(f"{name},{number},,,child_care,{iso(day)},{iso(day + length - 1)},")
                day += length + generator.randrange(30, 200)
    generator.shuffle(rows)
    with open(path, "w", encoding="utf-8", newline="") as table:
        table.write("person,personnel_number,hire_date,annual_days,kind,first_day,last_day,days\r\n")
        for row in rows:
            table.write(row + "\r\n")
    return len(rows)


def iso(ordinal):
    return datetime.date.fromordinal(ordinal).isoformat()


def run_balance(build, table, answer, *options):
    """Wall and CPU seconds and peak memory (KiB) of one run, and the rows answered."""
    probe = os.path.join(build, "bench", "plan_rusage")
    tool = os.path.join(build, "tools", "lomaris-plan")
    with open(answer, "wb") as stdout:
        process = subprocess.run(
            [probe, tool, "balance", table, "--dir", os.path.join(build, "run"), *options],
            stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE, text=True)
    if process.returncode != 0:
        sys.exit(f"balance_bench: lomaris-plan balance failed: {process.stderr[-2000:]}")
    wall, user, system, memory = process.stderr.split()[-4:]
    with open(answer, encoding="utf-8") as rows:
        answered = sum(1 for _ in rows) - 1
    return float(wall), float(user) + float(system), int(memory), answered


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    with tempfile.TemporaryDirectory() as scratch:
        table = os.path.join(scratch, "events.csv")
        answer = os.path.join(scratch, "balance.csv")
        events = write_table(table, PEOPLE, seed=21)
        size = os.path.getsize(table)

        print(f"lomaris-plan balance, whole process, best of {RUNS}: {PEOPLE} people, "
              f"{events} rows ({size / 2**20:.1f} MiB)")
        for label, options in (("on a date", ("--on", ON)),
                               ("by working year", ("--on", ON, "--years")),
                               ("on leaving", ("--leaving", ON))):
            runs = [run_balance(build, table, answer, *options) for _ in range(RUNS)]
            wall = min(run[0] for run in runs)
            cpu = min(run[1] for run in runs)
            memory = max(run[2] for run in runs)
            answered = runs[-1][3]
            if answered < PEOPLE:
                sys.exit(f"balance_bench: {answered} rows answered for {PEOPLE} people ({label})")
            print(f"  {label}: {wall:.3f} s wall, {cpu:.3f} s CPU "
                  f"({PEOPLE / wall:,.0f} people/s), {answered} rows out, "
                  f"peak memory {memory / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
