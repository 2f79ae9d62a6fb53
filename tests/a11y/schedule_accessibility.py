#!/usr/bin/python3
"""What a screen reader finds in the department schedule's window, opened on a table of two
people in one department (Иванов away from 1 June 2026, Петров from 6 July):

- the window is a window (a frame) named by its title, not a filler;
- the line under the picture is named for what it is and described by what it shows;
- each day of a department's row says how many are away and who, so that nobody must walk
  the people's rows to learn it; each day of a person's part names its working days;
- its file dialog is Russian and calls its boxes by their labels.

Usage: schedule_accessibility.py
"""

import subprocess
import sys

import pyatspi

# The walk of the planner's windows gives the checks and the tree walking.
from walk_accessibility_tree import children, descendants, expect, failures, wait_for

TITLE = "plan.csv — Ломарис — график отпусков"


def the_program():
    def probe():
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app is not None and app.name == "lomaris-schedule":
                return app
        return None
    return wait_for("the schedule's program is not on the accessibility bus", probe)


def main():
    app = the_program()
    window = wait_for(f"no window {TITLE!r}",
                      lambda: next((w for w in children(app)
                                    if w is not None and w.name == TITLE), None))
    print(f"[{window.getRoleName()}] {window.name!r}")
    expect(window.getRoleName() == "frame", f"the window is a {window.getRoleName()}, not a frame")

    every = list(descendants(window))
    lines = [a for a in every if a.getRoleName() == "label" and a.name == "День под курсором"]
    if expect(len(lines) == 1, f"one line under the picture, found {len(lines)}"):
        print(f"line: {lines[0].description!r}")
        expect(lines[0].description.startswith("ОТК, 1 января 2026"),
               f"the line under the picture is described as {lines[0].description!r}")

    days = {a.name for a in every if a.name and a.name.startswith(("ОТК, ", "Иванов", "Петров"))}
    away = "ОТК, 1 июня 2026, рабочий день, в отпуске 1 из 2: Иванов Иван Иванович"
    expect(any(name.startswith(away) for name in days),
           f"no day of the department's row reads {away!r}")
    part = "последний рабочий день 29.05.2026, первый рабочий день 16.06.2026"
    expect(any(name.startswith("Иванов Иван Иванович, 1 июня 2026") and part in name
               for name in days),
           f"Иванов's first day of leave does not name its working days ({part!r})")
    # "Открыть таблицу..." (Ctrl+O): the toolkit's file dialog speaks the interface's
    # language and calls its boxes by their labels, as the planner's does.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "^lomaris-schedule$",
                    "windowfocus", "--sync"], check=False)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+o"], check=True)
    caption = "Открыть таблицу графика отпусков"
    dialog = wait_for(f"no file dialog {caption!r}",
                      lambda: next((w for w in children(app)
                                    if w is not None and w.name == caption), None))
    boxes = {a.name for a in descendants(dialog) if a.getRoleName() == "combo box"}
    print(f"file dialog boxes: {sorted(boxes)}")
    for label in ("Перейти к:", "Типы файлов:"):
        expect(label in boxes, f"the file dialog has no box called {label!r}")
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)

    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)
    print("schedule a11y: the window, its day line and the days of its rows speak")


if __name__ == "__main__":
    main()
