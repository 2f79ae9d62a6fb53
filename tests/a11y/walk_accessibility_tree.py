#!/usr/bin/python3
"""Walks the running program's tree of accessible objects on the accessibility bus, as a
screen reader sees it, prints it whole for each window, and checks names, roles, states
and values, while it records what the program announces as it is typed at:

- every focus event comes from the control that has the keyboard focus (or an item of it):
  its source says it is focused and showing when the event arrives, and an item's list or
  table has the focus too; the hidden drop-down calendars of the date pickers stay silent,
  whatever the keys do;
- the main window: every control called by its label, the notes by their name, the date
  pickers read as their date, the pin by its name with its pressed state following a
  press; a help pop-up is a tool tip read out with its text;
- the drop-down calendar and the date picker dialog ("Выбор даты"): a table of days named
  in full ("16 декабря 2026") under the weekdays as column headers, its month arrows and
  year field named;
- the calendar view and the help viewer: windows with their titles; the About box: its
  banner named with the program's name and purpose;
- the options dialog: the list called by its group box, each row a check box called by its
  text with its check state as the settings file says, each tick with the keyboard
  announced as a change of that row's state;
- the import dialog: its boxes called by their labels ("Перейти к:").

The keys go to the program through xdotool, one at a time. After each the walk waits for
what the key does (a focus moved, a box ticked, a window closed, a date stepped), however long
a busy machine takes, and then until the program has said all it had to say; the presses go
through the buttons' own actions. Every event is printed with its source as it stood when
it arrived.
Usage: walk_accessibility_tree.py <settings as text, from lomaris-settings print>
"""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WEEKDAYS = {
    "Sunday": "воскресенье", "Monday": "понедельник", "Tuesday": "вторник",
    "Wednesday": "среда", "Thursday": "четверг", "Friday": "пятница", "Saturday": "суббота",
}
# The grid's columns, the week beginning on Monday as it does in Russia.
COLUMNS = ["понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"]
MONTHS = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
          "сентября", "октября", "ноября", "декабря"]
DAY_NAME = re.compile(r"^\d{1,2} (" + "|".join(MONTHS) + r") \d{4}$")
SHORT_DATE = re.compile(r"^(\d{2})\.(\d{2})\.(\d{4})$")
PIN = "Сохранять продолжительность"
INCLUDE_DAYS_OFF = "Включить выходные дни в продолжительность отпуска"
BANNER = "Ломарис. Планирование ежегодного отпуска с учётом выходных и праздничных дней"
WINDOW_ROLES = {"dialog", "frame", "window"}

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}")
    return condition


def wait_for(what, probe, seconds=60):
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


def window(app, name, shown=True, roles=WINDOW_ROLES):
    """The program's window with the name, of one of the roles, once it is shown (or, with
    shown=False, true once it is gone)."""
    def probe():
        found = [w for w in children(app)
                 if w is not None and w.getRoleName() in roles and w.name == name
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


# Containers whose items report focus for them.
LISTS = {"list", "table", "tree", "tree table"}


def snapshot(accessible):
    try:
        return {"role": accessible.getRoleName(), "name": accessible.name,
                "states": sorted(states(accessible))}
    except Exception as error:  # the object is gone
        return {"role": None, "name": None, "states": [], "error": str(error)}


class Events:
    """What the program announces, heard here: the focus events, the check boxes' state
    changes and the objects that appear, each with its source as it stands when the event
    arrives (and, for a focus event, whether that source is the focused control)."""

    def __init__(self):
        self.records = []
        self.seen = 0
        pyatspi.Registry.registerEventListener(
            self.heard, "object:state-changed:focused", "focus:",
            "object:state-changed:checked", "object:state-changed:showing")

    def listened_to(self, pin):
        """Presses the pin twice, again and again, until both presses are heard: the
        program learns of a new listener through the bus a moment later (on a busy machine,
        many moments), and says nothing to it until then. The pin is as it was after."""
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            start = len(self.records)
            for _ in range(2):
                was = "checked" in states(pin)
                press(pin)
                wait_for("the pin did not change", lambda: ("checked" in states(pin)) != was)
            # Whatever the program said went out before it answered about the state.
            self.pump(0.2)
            if sum(r["type"] == "object:state-changed:checked"
                   for r in self.records[start:]) >= 2:
                self.settle()
                self.seen = len(self.records)
                return
        print("FAIL: the program never announced the pin's presses")
        print_failures_and_exit()

    def heard(self, event):
        source = snapshot(event.source)
        try:
            parent_object = event.source.parent
        except Exception:
            parent_object = None
        parent = snapshot(parent_object) if parent_object is not None else {}
        record = {"type": event.type, "detail1": event.detail1, "source": source,
                  "parent": parent, "parent_object": parent_object}
        if event.type == "object:state-changed:focused":
            own = {"focused", "showing"} <= set(source["states"])
            item_of_focused_list = (parent.get("role") not in LISTS or
                                    "focused" in parent.get("states", []))
            record["from_focused_control"] = own and item_of_focused_list
        self.records.append(record)

    @staticmethod
    def pump(seconds):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    def settle(self, quiet=0.4, longest=10):
        """Listens until the program has said nothing for `quiet` seconds."""
        deadline = time.monotonic() + longest
        count, since = len(self.records), time.monotonic()
        while time.monotonic() < deadline:
            self.pump(0.05)
            if len(self.records) != count:
                count, since = len(self.records), time.monotonic()
            elif time.monotonic() - since >= quiet:
                return

    def take(self, what="", until=None):
        """The events since the last call, once `until` (given them, or nothing) says that
        what was done has taken effect and the program has settled after it."""
        if until is not None:
            def done():
                self.pump(0.05)
                return until(self.records[self.seen:])
            wait_for(f"{what}: what it does did not happen", done)
        self.settle()
        new = self.records[self.seen:]
        self.seen = len(self.records)
        return new

    def stop(self):
        pyatspi.Registry.deregisterEventListener(
            self.heard, "object:state-changed:focused", "focus:",
            "object:state-changed:checked", "object:state-changed:showing")


def table_of(table):
    """A table as a screen reader can read it, and the names in what holds it."""
    try:
        cells = [snapshot(cell) for cell in children(table)]
        grid = table.queryTable()
        header = grid.getColumnHeader(2)
        around = [snapshot(a) for a in descendants(table.parent)]
        return {"name": table.name, "rows": grid.nRows, "columns": grid.nColumns,
                "third_header": header.name if header else None, "cells": cells,
                "around": around}
    except Exception as error:  # the table is gone
        return {"error": repr(error)}


def source_text(record):
    source, parent = record["source"], record.get("parent") or {}
    return (f"[{source['role']}] {source['name']!r} {{{', '.join(source['states'])}}}"
            f" in [{parent.get('role')}] {parent.get('name')!r}")


def check_events(events, step, until=None):
    """Takes the events of a step once `until` holds for them, prints them, and checks that
    every focus event came from the control with the focus. Returns the focus events."""
    taken = events.take(step, until)
    print(f"Events of {step}:")
    focused = []
    for record in taken:
        print(f"  {record['type']} {record['detail1']} {source_text(record)}")
        if record["type"] == "object:state-changed:focused" and record["detail1"] == 1:
            focused.append(record)
            expect(record["from_focused_control"],
                   f"{step}: a focus event from what has no focus: {source_text(record)}")
    return focused, taken


# What a key does, told from what the program announces after it: each takes the events
# heard since the key and says whether it has happened.
def focus_moved(records):
    return any(r["type"] == "object:state-changed:focused" and r["detail1"] == 1
               for r in records)


def box_ticked(records):
    return any(r["type"] == "object:state-changed:checked" for r in records)


def tool_tip_shown(records):
    return any(r["type"] == "object:state-changed:showing" and r["detail1"] == 1
               and r["source"]["role"] == "tool tip" for r in records)


def something_hidden(records):
    # What is hidden is often gone by the time its event is read, its role with it.
    return any(r["type"] == "object:state-changed:showing" and r["detail1"] == 0
               for r in records)


def text_differs(accessible, before):
    """What the key does shows in the accessible's text: it no longer reads `before`."""
    return lambda records: text_of(accessible) != before


def text_reads(accessible, wanted):
    return lambda records: text_of(accessible) == wanted


def window_gone(app, name, roles=WINDOW_ROLES):
    return lambda records: not [w for w in children(app)
                                if w is not None and w.getRoleName() in roles
                                and w.name == name and "visible" in states(w)]


def step(events, what, *pressed, until=None):
    """Presses the keys one at a time, each after what the one before did has taken effect
    and the program has settled, and checks what it announced meanwhile; the focus events
    of the step. `until` tells what a key does from the events heard since it: one test for
    every key, or a dict of them by key (a key without one is followed by the settling
    alone)."""
    focused = []
    taken = []
    for key in pressed:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        done = until.get(key) if isinstance(until, dict) else until
        now_focused, now_taken = check_events(events, f"{what} ({key})", done)
        focused += now_focused
        taken += now_taken
    return focused, taken


def date_name(short_date):
    """'17.12.2026' as the calendars name that day: '17 декабря 2026'."""
    match = SHORT_DATE.match(short_date or "")
    if not match:
        return None
    day, month, year = (int(part) for part in match.groups())
    return f"{day} {MONTHS[month - 1]} {year}"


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


def check_pickers(main):
    """The date pickers read as their date and offer no numeric value in its place."""
    for picker in find(main, "spin button"):
        text = text_of(picker)
        expect(SHORT_DATE.match(text or ""), f"picker {picker.name!r} reads {text!r}")
        expect("Value" not in picker.get_interfaces(),
               f"picker {picker.name!r} offers a numeric value: "
               f"{picker.queryValue().currentValue if 'Value' in picker.get_interfaces() else ''}")
        labels = [target.name
                  for relation in picker.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        expect(labels == [picker.name], f"picker {picker.name!r} labelled by {labels}")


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
        ("text", "Примечания"),
        ("push button", "Закрыть"),
        ("push button", "О программе..."),
        ("push button", "Календарь..."),
    ]
    controls = [(c.getRoleName(), c.name) for c in children(main) if "focusable" in states(c)]
    expect(controls == expected, f"main window controls {controls}")
    check_pickers(main)

    days = the_one(main, "text", "Продолжительность:")
    if days:
        expect(text_of(days) == "28", f"duration reads {text_of(days)!r}")
        expect("editable" in states(days), "the duration is editable")

    notes = the_one(main, "text", "Примечания")
    if notes:
        text = text_of(notes) or ""
        expect(text.startswith("Отпуск с ") and "количество дней: 28" in text,
               f"notes read {text!r}")
        expect({"multi line", "read only", "focusable"} <= states(notes),
               f"notes states {states(notes)}")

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


def calendar_grid(root):
    """The shown grid of days of a calendar: a table named by month and year."""
    grids = [t for t in find(root, "table")
             if re.match(r"^\w+ \d{4}$", t.name or "") and "showing" in states(t)]
    expect(len(grids) == 1, f"one grid of days, found {[g.name for g in grids]}")
    return grids[0] if grids else None


def check_calendar(table, what, selected=None):
    """A calendar's grid, as table_of reads it: the weekdays as column
    headers, then 42 days named in full, the day marked the one given; its month arrows
    and year field named."""
    if not expect(table and "cells" in table, f"{what}: no grid of days read: {table}"):
        return
    print(f"The grid of {what}, {table['name']!r}:")
    for cell in table["cells"]:
        print(f"  [{cell['role']}] {cell['name']!r} {{{', '.join(cell['states'])}}}")
    expect(re.match(r"^\w+ \d{4}$", table["name"] or ""), f"{what}: the grid is called {table['name']!r}")
    headers = [(c["role"], c["name"]) for c in table["cells"][:7]]
    expect(headers == [("table column header", name) for name in COLUMNS],
           f"{what}: the grid's first children are {headers}")
    days = table["cells"][7:]
    expect(len(days) == 42, f"{what}: {len(days)} days in the grid")
    expect(all(d["role"] == "table cell" and DAY_NAME.match(d["name"] or "") for d in days),
           f"{what}: days named {[(d['role'], d['name']) for d in days]}")
    expect((table["rows"], table["columns"]) == (6, 7),
           f"{what}: a table of {table['rows']} x {table['columns']}")
    expect(table["third_header"] == COLUMNS[2],
           f"{what}: the third column's header {table['third_header']!r}")
    if selected:
        marked = [d["name"] for d in days if "selected" in d["states"]]
        expect(marked == [selected], f"{what}: selected {marked}, not {selected!r}")
    around = [(a["role"], a["name"]) for a in table["around"]]
    for part in [("push button", "Предыдущий месяц"), ("push button", "Следующий месяц"),
                 ("spin button", "Год")]:
        expect(part in around, f"{what}: no {part} beside the grid")


def table_read_last(focused):
    """The table of the last focus event from a cell of a table."""
    cells = [r for r in focused if r["source"]["role"] == "table cell" and r["parent_object"]]
    return table_of(cells[-1]["parent_object"]) if cells else None


def last_focus(focused):
    return focused[-1]["source"]["name"] if focused else None


def walk_main_window(app, events, main):
    first = the_one(main, "spin button", "С (включительно):")
    if not first:
        return
    # A step of the date: nothing but the picker speaks.
    before = text_of(first)
    step(events, "Up in the first day", "Up", until=text_differs(first, before))
    step(events, "Down in the first day", "Down", until=text_reads(first, before))

    focused, _ = step(events, "F4 opens the drop-down calendar", "F4", until=focus_moved)
    date = text_of(first)
    # A pop-up is in no window's tree: the grid is read from the day that took the focus.
    check_calendar(table_read_last(focused), "the drop-down calendar", date_name(date))
    focused, _ = step(events, "the arrows browse it", "Right", "Right", until=focus_moved)
    expect(last_focus(focused) and DAY_NAME.match(last_focus(focused)),
           f"browsing announced {last_focus(focused)!r}")
    # Paging moves the cursor to the next month: its day said once.
    focused, _ = step(events, "PageDown pages on", "Next", until=focus_moved)
    expect(len(focused) == 1 and DAY_NAME.match(last_focus(focused) or ""),
           f"PageDown announced {[r['source']['name'] for r in focused]}")
    focused, _ = step(events, "Esc closes it", "Escape", until=focus_moved)
    expect(text_of(first) == date, f"Esc kept {text_of(first)!r}, not {date!r}")
    expect(last_focus(focused) == "С (включительно):", f"the focus went to {last_focus(focused)!r}")

    step(events, "what's-this mode on and off", "shift+F1", "Escape")

    # A pop-up is in no window's tree: a screen reader reads it as it appears.
    _, taken = step(events, "F1 on the first day", "F1", until=tool_tip_shown)
    tips = [r["source"]["name"] for r in taken
            if r["type"] == "object:state-changed:showing" and r["detail1"] == 1
            and r["source"]["role"] == "tool tip"]
    expect(len(tips) == 1 and tips[0].startswith("Первый день отпуска."),
           f"the help pop-up appeared as a tool tip with its text: {tips}")
    step(events, "Esc closes the pop-up", "Escape", until=something_hidden)

    # Round the window, to the first day again.
    step(events, "Tab round the main window", *["Tab"] * 11, until=focus_moved)


def walk_calendar_view(app, events, main):
    press(the_one(main, "push button", "Календарь..."))
    view = window(app, "Календарь отпуска", roles={"frame"})
    print("The calendar view:")
    print_tree(view)
    days = the_one(view, "list", "Календарь отпуска")
    if days:
        items = children(days)
        expect(len(items) > 28 and all(i.getRoleName() == "list item" and i.name for i in items),
               "the view's days are named items")
    for button in ("Экспорт в календарь...", "Закрыть"):
        the_one(view, "push button", button)
    check_events(events, "the calendar view opening")
    # Enter chooses the day: the window works the leave out again, its hidden drop-downs
    # following it silently.
    first = the_one(main, "spin button", "С (включительно):")
    step(events, "a day chosen in the view", "Right", "Return",
         until={"Right": focus_moved, "Return": text_differs(first, text_of(first))})
    step(events, "Esc closes the view", "Escape",
         until=window_gone(app, "Календарь отпуска", roles={"frame"}))


def walk_about_box(app, events, main):
    press(the_one(main, "push button", "О программе..."))
    about = window(app, "О программе")
    print("The About box:")
    print_tree(about)
    banner = the_one(about, "image", BANNER)
    expect(banner is not None, "the banner carries the program's name and purpose")
    check_events(events, "the About box opening", until=focus_moved)
    # F1 there opens the help viewer: a window with a title.
    step(events, "F1 in the About box", "F1")
    viewers = wait_for("the help viewer did not appear",
                       lambda: [w for w in children(app) if w is not None
                                and w.getRoleName() == "frame" and "visible" in states(w)
                                and w.name and w.name != "Календарь отпуска"])
    print("The help viewer:")
    print_tree(viewers[0])
    check_events(events, "the help viewer opening")
    # The About box's button, though the viewer has the keyboard; the viewer closes with it.
    press(the_one(about, "push button", "ОК"))
    window(app, "О программе", shown=False)
    check_events(events, "the About box closing")


def check_options(app, events, options, settings_file):
    print("The options dialog:")
    print_tree(options)
    days = the_one(options, "list", "Выходные и праздничные дни")
    if days is None:
        return
    rows = children(days)
    expect(all(row.getRoleName() == "check box" for row in rows),
           f"rows are check boxes: {[row.getRoleName() for row in rows]}")
    read = [(row.name, "checked" in states(row)) for row in rows]
    expected = expected_rows(settings_file)
    expect(read == expected, f"rows {read}, the settings say {expected}")

    # The first row's check box changed with the keyboard, and back: each change is
    # announced as that row's.
    if rows:
        first = rows[0]
        was = "checked" in states(first)
        for what in ("ticked", "ticked back"):
            _, taken = step(events, f"Space on the first row, {what}", "Home", "space",
                            until={"space": box_ticked})
            changes = [r for r in taken if r["type"] == "object:state-changed:checked"]
            expect([(r["source"]["name"], r["detail1"]) for r in changes] ==
                   [(first.name, int(not was if what == "ticked" else was))],
                   f"the row announced {[(r['source']['name'], r['detail1']) for r in changes]}")
            wait_for("the row did not show its new check state",
                     lambda w=what: ("checked" in states(first)) == (not was if w == "ticked" else was))

    the_one(options, "check box", INCLUDE_DAYS_OFF)
    delete = the_one(options, "push button", "Удалить")
    if delete:
        expect("enabled" not in states(delete), "Удалить starts disabled")
    ok = the_one(options, "push button", "ОК")
    if ok:
        expect("is default" in states(ok), "ОК is the default button")


def walk_import_dialog(app, events, options):
    press(the_one(options, "push button", "Производственный календарь..."))
    dialog = window(app, "Производственный календарь")
    print("The import dialog:")
    print_tree(dialog)
    for label in ("Перейти к:", "Типы файлов:"):
        the_one(dialog, "combo box", label)
    check_events(events, "the import dialog opening", until=focus_moved)
    step(events, "Tab round the import dialog", *["Tab"] * 8, until=focus_moved)
    # One Esc closes it, wherever the focus is.
    step(events, "Esc closes the import dialog", "Escape",
         until=window_gone(app, "Производственный календарь"))


def walk_picker(app, events, options):
    press(the_one(options, "push button", "Добавить..."))
    picker = window(app, "Выбор даты")
    print("The date picker:")
    print_tree(picker)
    cancel = [c for c in children(picker) if c.getRoleName() == "push button"]
    if expect([c.name for c in cancel] == ["Отмена"], f"picker buttons {[c.name for c in cancel]}"):
        expect("is default" not in states(cancel[0]), "Отмена is not the default button")
    check_events(events, "the date picker opening", until=focus_moved)
    grid = calendar_grid(picker)
    if grid:
        table = table_of(grid)
        marked = [c["name"] for c in table.get("cells", [])[7:] if "selected" in c["states"]]
        check_calendar(table, "the date picker", marked[0] if len(marked) == 1 else "one day")
    focused, _ = step(events, "the arrows in the date picker", "Right", "Down",
                      until=focus_moved)
    expect(last_focus(focused) and DAY_NAME.match(last_focus(focused)),
           f"the date picker announced {last_focus(focused)!r}")
    step(events, "Esc closes the date picker", "Escape", until=window_gone(app, "Выбор даты"))


def main():
    settings_file = sys.argv[1]
    app = program()
    main_window = window(app, "Ломарис")
    events = Events()
    pin = the_one(main_window, "check box", PIN)
    if pin:
        events.listened_to(pin)
    try:
        check_main_window(main_window)
        # The pin pressed twice is heard twice: the program knows that it is listened to.
        check_events(events, "the main window",
                     until=lambda records: sum(r["type"] == "object:state-changed:checked"
                                               for r in records) >= 2)
        walk_main_window(app, events, main_window)
        walk_calendar_view(app, events, main_window)
        walk_about_box(app, events, main_window)

        press(the_one(main_window, "push button", "Настройки"))
        options = window(app, "Настройки")
        check_events(events, "the options dialog opening")
        check_options(app, events, options, settings_file)
        walk_import_dialog(app, events, options)
        walk_picker(app, events, options)
        # No window manager hands the keyboard back here, and the pointer rests outside the
        # options dialog: the dialog has it back because the picker gave it on closing.
        step(events, "Esc closes the options dialog", "Escape",
             until=window_gone(app, "Настройки"))
        step(events, "Esc closes the main window", "Escape")
    finally:
        events.stop()

    if failures:
        print_failures_and_exit()
    print("all checks passed")


if __name__ == "__main__":
    main()
