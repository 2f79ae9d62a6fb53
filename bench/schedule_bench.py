#!/usr/bin/python3
"""Speed and peak memory of lomaris-schedule on a large employer: 10,000 people in 100
departments, each with two or three parts of their year's leave, written to XLSX (and to PDF
with --pdf), on the installation's default settings (the run folder's calc.cfg); then 50,000
people, to see time and memory grow no faster than the table. Beside them, with --peers, on
the same table: LibreOffice converting the program's own workbook to PDF, and a plain
openpyxl script writing the same three sheets.

usage: schedule_bench.py BUILD_DIR [--pdf] [--peers] [--people N ...] [--program PATH]

The whole process is timed: reading the table, working out every part, checking, writing the
files. The run must succeed (status 0 or 1: findings are expected, a limit of five away at a
time is tight for a hundred people), and the workbook must be a whole one.
"""
import argparse
import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

PEOPLE = 10_000
DEPARTMENTS = 100
YEAR = 2026
MAX_AWAY = 5
RUNS = 3


def write_table(path, people=PEOPLE, seed=21):
    """The table as a spreadsheet in a Russian locale saves it: semicolons, Russian headers;
    a hundred people a department."""
    generator = random.Random(seed)
    start = datetime.date(YEAR, 1, 1).toordinal()
    departments = max(1, people // (PEOPLE // DEPARTMENTS))
    rows = 0
    with open(path, "w", encoding="utf-8-sig", newline="") as table:
        table.write("Структурное подразделение;Должность;ФИО;Табельный номер;Дата начала;"
                    "Количество дней;Положено дней\r\n")
        for person in range(people):
            department = f"Отдел {person % departments + 1}"
            entitled = 28 if person % 10 else 31
            lengths = generator.choice(([14, entitled - 14], [14, 7, entitled - 21], [entitled - 10, 10]))
            first = start + generator.randrange(20)
            for days in lengths:
                first += generator.randrange(30, 100)
                day = datetime.date.fromordinal(min(first, start + 364))
                table.write(f"{department};Инженер;Сотрудник {person + 1} Иванович;{person + 1};"
                            f"{day.strftime('%d.%m.%Y')};{days};{entitled}\r\n")
                rows += 1
    return rows


def probe(build, scratch):
    """The launcher that reports a whole process's time and peak memory (bench/plan_rusage)."""
    built = os.path.join(build, "bench", "plan_rusage")
    if os.path.exists(built):
        return built
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "plan_rusage.c")
    made = os.path.join(scratch, "plan_rusage")
    subprocess.run(["cc", "-O2", "-o", made, source], check=True)
    return made


def run(probe_path, program, arguments):
    process = subprocess.run([probe_path, program, *arguments], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    if process.returncode not in (0, 1):
        sys.exit(f"schedule_bench: {program} failed ({process.returncode}): {process.stderr}")
    wall, user, system, memory = process.stderr.split()[-4:]
    return float(wall), float(user) + float(system), int(memory)


def best(probe_path, command, runs=RUNS):
    results = [run(probe_path, command[0], command[1:]) for _ in range(runs)]
    wall, cpu, _ = min(results)
    return wall, cpu, max(r[2] for r in results)


def show(name, figures, files):
    wall, cpu, memory = figures
    sizes = ", ".join(f"{os.path.basename(p)} {os.path.getsize(p) / 1024 / 1024:.1f} MiB"
                      for p in files if os.path.exists(p))
    print(f"  {name}: {wall:.2f} s wall, {cpu:.2f} s CPU, peak memory "
          f"{memory / 1024:.1f} MiB ({sizes})")


OPENPYXL_PEER = """
import csv, datetime, sys
from openpyxl import Workbook
book = Workbook(write_only=True)
form, check, days = (book.create_sheet(n) for n in ("График отпусков", "Проверка", "По дням"))
people = {}
with open(sys.argv[1], encoding="utf-8-sig") as table:
    rows = csv.reader(table, delimiter=";")
    form.append(next(rows)[:6])
    for department, position, name, number, first, count, entitled in rows:
        day = datetime.datetime.strptime(first, "%d.%m.%Y").date()
        form.append([department, position, name, number, int(count), day])
        people.setdefault((department, name, number), []).append((day, int(count)))
check.append(["№", "Замечание"])
start = datetime.date(int(sys.argv[3]), 1, 1)
days.append(["Подразделение", "ФИО", "Табельный номер"] +
            [start + datetime.timedelta(d) for d in range(365)])
for (department, name, number), parts in people.items():
    marks = [None] * 365
    for day, count in parts:
        for d in range((day - start).days, min(365, (day - start).days + count)):
            marks[d] = "О"
    days.append([department, name, number] + marks)
book.save(sys.argv[2])
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--pdf", action="store_true", help="write the PDF too")
    parser.add_argument("--peers", action="store_true",
                        help="LibreOffice and openpyxl on the same table")
    parser.add_argument("--people", type=int, nargs="+", default=[PEOPLE, 50_000])
    parser.add_argument("--program", help="the program (default: BUILD/run/lomaris-schedule)")
    options = parser.parse_args()
    program = options.program or os.path.join(options.build, "run", "lomaris-schedule")
    if not os.path.exists(program):
        sys.exit(f"schedule_bench: no program at {program}")
    settings = os.path.join(options.build, "run")

    scratch = tempfile.mkdtemp(prefix="schedule-bench-")
    try:
        probe_path = probe(options.build, scratch)
        for people in options.people:
            table = os.path.join(scratch, "plan.csv")
            rows = write_table(table, people)
            cases = [("XLSX", ["--xlsx", os.path.join(scratch, "out.xlsx")])]
            if options.pdf:
                cases.append(("PDF", ["--pdf", os.path.join(scratch, "out.pdf")]))
                cases.append(("XLSX and PDF", ["--xlsx", os.path.join(scratch, "both.xlsx"),
                                               "--pdf", os.path.join(scratch, "both.pdf")]))
            print(f"lomaris-schedule, whole process, {people} people in "
                  f"{max(1, people // (PEOPLE // DEPARTMENTS))} departments, {rows} parts, "
                  f"--max-away {MAX_AWAY}, best of {RUNS}:")
            for name, outputs in cases:
                figures = best(probe_path, [program, table, "--dir", settings, "--year",
                                            str(YEAR), "--max-away", str(MAX_AWAY), *outputs])
                show(name, figures, outputs[1::2])
            with zipfile.ZipFile(os.path.join(scratch, "out.xlsx")) as book:
                if book.testzip() is not None:
                    sys.exit("schedule_bench: the workbook is damaged")
            if not options.peers or people != PEOPLE:
                continue
            print("  peers on the same table (once each):")
            soffice = shutil.which("soffice")
            if soffice:
                profile = os.path.join(scratch, "profile")
                figures = best(probe_path, [soffice, "--headless", "--norestore",
                                            f"-env:UserInstallation=file://{profile}",
                                            "--convert-to", "pdf", "--outdir", scratch,
                                            os.path.join(scratch, "out.xlsx")], runs=1)
                show("LibreOffice, the workbook to PDF", figures, [os.path.join(scratch, "out.pdf")])
            peer = os.path.join(scratch, "peer.py")
            with open(peer, "w", encoding="utf-8") as script:
                script.write(OPENPYXL_PEER)
            peer_book = os.path.join(scratch, "peer.xlsx")
            figures = best(probe_path, ["/usr/bin/python3", peer, table, peer_book, str(YEAR)],
                           runs=1)
            show("openpyxl, the three sheets", figures, [peer_book])
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
