#!/usr/bin/python3
"""Walks the running program's tree of accessible objects on the accessibility bus, as a
screen reader sees it, prints it whole for each window, and checks names, roles and states:

- the main window: every control called by its label, the pin by its name with its
  pressed state following a press, the notes readable as text;
- the options dialog: the list called by its group box, each row by its text with its
  check state as the settings file says, following a change made with the keyboard;
- the date picker: its month arrows and year field named, "Отмена" not the default button.

The keys go to the program through xdotool, the presses through the buttons' own actions.
Usage: walk_accessibility_tree.py <settings as text, from lomaris-settings print>
"""

import subprocess
import sys
import time

import pyatspi

WEEKDAYS = {
    "Sunday": "воскресенье", "Monday": "понедельник", "Tuesday": "вторник",
    "Wednesday": "среда", "Thursday": "четверг", "Friday": "пятница", "Saturday": "суббота",
}
MONTHS = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
          "сентября", "октября", "ноября", "декабря"]
PIN = "Сохранять продолжительность"
INCLUDE_DAYS_OFF = "Включить выходные дни в продолжительность отпуска"

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}")
    return condition


def wait_for(what, probe, seconds=20):
    """The first true value of probe(), tried until the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            print(f"FAIL: {what}")
            print_failures_and_exit()
        time.sleep(0.1)


def print_failures_and_exit():
    print(f"{len(failures) or 1} check(s) failed")
    sys.exit(1)


def states(accessible):
    accessible.clearCache()
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def children(accessible):
    accessible.clearCache()
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def describe(accessible):
    line = f"[{accessible.getRoleName()}] {accessible.name!r}"
    shown = sorted(states(accessible) - {"enabled", "sensitive", "showing", "visible"})
    if shown:
        line += " {" + ", ".join(shown) + "}"
    if accessible.getRoleName() in ("text", "spin button"):
        value = text_of(accessible)
        if value is not None:
            line += f" text={value!r}"
    return line


def print_tree(accessible, depth=0):
    print("  " * depth + describe(accessible))
    for child in children(accessible):
        if child is not None:
            print_tree(child, depth + 1)


def descendants(accessible):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    return [a for a in descendants(root)
            if a.getRoleName() == role and (name is None or a.name == name)]


def the_one(root, role, name):
    found = find(root, role, name)
    expect(len(found) == 1, f"one {role} {name!r}, found {len(found)}")
    return found[0] if found else None


def program():
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.name == "lomaris":
                return app
        return None
    return wait_for("the program is not on the accessibility bus", probe)


def window(app, name, shown=True):
    def probe():
        found = [w for w in children(app)
                 if w is not None and w.getRoleName() == "dialog" and w.name == name
                 and "visible" in states(w)]
        return (found[0] if found else None) if shown else not found
    return wait_for(f"window {name!r} {'did not appear' if shown else 'did not close'}", probe)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    expect(False, f"{accessible.name!r} offers no press, only {names}")


def keys(*pressed):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *pressed], check=True)


def expected_rows(settings_file):
    """(text, day off) for each row of the options list, from the settings as text."""
    rows = []
    with open(settings_file, encoding="utf-8") as settings:
        for line in settings:
            words = line.split()
            if len(words) == 3 and words[0] == "weekday":
                rows.append((WEEKDAYS[words[1]], words[2] == "off"))
            elif len(words) == 3 and words[0] == "holiday":
                day, month = (int(part) for part in words[1].split("."))
                rows.append((f"{day} {MONTHS[month - 1]}", words[2] == "in-force"))
    return rows


def check_main_window(main):
    print("The main window:")
    print_tree(main)
    # The controls with a tab stop, in Tab order: role, and the name a label gives.
    expected = [
        ("spin button", "С (включительно):"),
        ("spin button", "по (включительно):"),
        ("text", "Продолжительность:"),
        ("check box", PIN),
        ("spin button", "Последний рабочий день:"),
        ("spin button", "Первый рабочий день:"),
        ("push button", "Настройки"),
        ("text", ""),  # the notes: no label, read as text
        ("push button", "Закрыть"),
        ("push button", "О программе..."),
        ("push button", "Календарь..."),
    ]
    controls = [(c.getRoleName(), c.name) for c in children(main) if "focusable" in states(c)]
    expect(controls == expected, f"main window controls {controls}")

    for picker in find(main, "spin button"):
        labels = [target.name
                  for relation in picker.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        expect(labels == [picker.name], f"picker {picker.name!r} labelled by {labels}")

    days = the_one(main, "text", "Продолжительность:")
    if days:
        expect(text_of(days) == "28", f"duration reads {text_of(days)!r}")
        expect("editable" in states(days), "the duration is editable")

    notes = [c for c in children(main) if c.getRoleName() == "text" and c.name == ""]
    if expect(len(notes) == 1, "one notes box"):
        text = text_of(notes[0]) or ""
        expect(text.startswith("Отпуск с ") and "количество дней: 28" in text,
               f"notes read {text!r}")
        expect({"multi line", "read only", "focusable"} <= states(notes[0]),
               f"notes states {states(notes[0])}")

    close = the_one(main, "push button", "Закрыть")
    if close:
        expect("is default" in states(close), "Закрыть is the default button")

    pin = the_one(main, "check box", PIN)
    if pin:
        expect("checked" in states(pin), "the pin starts pressed")
        press(pin)
        wait_for("the pin did not show itself released", lambda: "checked" not in states(pin))
        press(pin)
        wait_for("the pin did not show itself pressed", lambda: "checked" in states(pin))


def check_options(options, settings_file):
    print("The options dialog:")
    print_tree(options)
    days = the_one(options, "tree", "Выходные и праздничные дни")
    if days is None:
        return
    rows = [c for c in children(days) if c.getRoleName() == "table cell"]
    read = [(row.name, "checked" in states(row)) for row in rows]
    expected = expected_rows(settings_file)
    expect(read == expected, f"rows {read}, the settings say {expected}")

    # The first row's check box changed with the keyboard, and back.
    if rows:
        first = rows[0]
        was = "checked" in states(first)
        keys("Home", "space")
        wait_for("the row did not announce its new check state",
                 lambda: ("checked" in states(first)) != was)
        keys("space")
        wait_for("the row did not announce its check state back",
                 lambda: ("checked" in states(first)) == was)

    the_one(options, "check box", INCLUDE_DAYS_OFF)
    delete = the_one(options, "push button", "Удалить")
    if delete:
        expect("enabled" not in states(delete), "Удалить starts disabled")
    ok = the_one(options, "push button", "ОК")
    if ok:
        expect("is default" in states(ok), "ОК is the default button")


def check_picker(picker):
    print("The date picker:")
    print_tree(picker)
    for arrow in ("Предыдущий месяц", "Следующий месяц"):
        the_one(picker, "push button", arrow)
    the_one(picker, "spin button", "Год")
    cancel = [c for c in children(picker) if c.getRoleName() == "push button"]
    if expect([c.name for c in cancel] == ["Отмена"], f"picker buttons {[c.name for c in cancel]}"):
        expect("is default" not in states(cancel[0]), "Отмена is not the default button")


def main():
    settings_file = sys.argv[1]
    app = program()
    main_window = window(app, "Ломарис")
    check_main_window(main_window)

    press(the_one(main_window, "push button", "Настройки"))
    options = window(app, "Настройки")
    check_options(options, settings_file)

    press(the_one(options, "push button", "Добавить..."))
    picker = window(app, "")
    check_picker(picker)

    keys("Escape")
    window(app, "", shown=False)
    keys("Escape")
    window(app, "Настройки", shown=False)
    keys("Escape")

    if failures:
        print_failures_and_exit()
    print("all checks passed")


if __name__ == "__main__":
    main()
