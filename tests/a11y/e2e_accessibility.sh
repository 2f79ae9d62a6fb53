#!/usr/bin/env bash
# What a screen reader finds in the real program: a private session bus, the accessibility
# bus on it, accessibility switched on as a desktop switches it on when a screen reader
# starts, then the program from a copy of the run folder, its tree of accessible objects
# walked and checked by walk_accessibility_tree.py while it is typed at, which prints the
# whole tree it read and every event the program announced; then the department schedule's
# window, checked by schedule_accessibility.py.
# Run it under a virtual X server (tests/with_x_server.sh); it starts its own session bus.
# Usage: e2e_accessibility.sh <run folder> <settings tool>
set -euo pipefail

if [ -z "${LOMARIS_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "a11y: dbus-run-session is missing (scripts/setup installs it)" >&2; exit 1; }
  LOMARIS_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

run_dir=$(cd "$1" && pwd)
settings_tool=$2
log_tag=a11y
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool dbus-send /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (scripts/setup installs python3-pyatspi)"
make_work_folder

# Asking for its address starts the accessibility bus; the switch is what the program's
# toolkit looks at to speak to it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  fail "the accessibility bus did not start"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  fail "accessibility could not be switched on"

cp -a "$run_dir" "$work/run"
"$settings_tool" print "$work/run/calc.cfg" >"$work/settings.txt"
start_program "$work/run" ./lomaris
wait_for_window "Ломарис" >/dev/null

/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/walk_accessibility_tree.py" "$work/settings.txt" ||
  fail "the accessible tree or the events are not what a screen reader needs (see above)"
wait_for_exit

# The department schedule's window, with a table of two people.
printf '%s\r\n' "department,position,person,personnel_number,first_day,days" \
  "ОТК,инженер,Иванов Иван Иванович,17,2026-06-01,14" \
  "ОТК,инженер,Петров Пётр Петрович,18,2026-07-06,28" >"$work/run/plan.csv"
printf '#!/bin/sh\nexec ./lomaris-schedule plan.csv\n' >"$work/run/schedule.sh"
chmod +x "$work/run/schedule.sh"
start_program "$work/run" ./schedule.sh
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/schedule_accessibility.py" ||
  fail "the schedule's window is not what a screen reader needs (see above)"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "a11y: names, roles, states and values of every window as expected; focus announced" \
  "by the focused control alone"
