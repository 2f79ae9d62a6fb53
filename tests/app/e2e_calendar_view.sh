#!/usr/bin/env bash
# The calendar view in the real program under a virtual X server: "Календарь..." reached
# with the keyboard opens the window "Календарь отпуска" beside the main window, which is
# modal; the view still takes the keyboard, and a day chosen there with Right and Enter
# becomes the leave's first day in the main window. Esc closes the view, then the program.
# Screenshots go to the given folder. Run it under a virtual X server (tests/with_x_server.sh).
# Usage: e2e_calendar_view.sh <run folder> <screenshot folder> <clipboard reader>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
clipboard=$3
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
log_tag=e2e-calendar
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool xprop xwininfo import compare
make_work_folder

# The first day of the copied leave: "Отпуск с 18.12.2026 по ..." -> "2026-12-18".
first_day() {
  sed -n '1s/^Отпуск с \([0-9]*\)\.\([0-9]*\)\.\([0-9]*\) по .*/\3-\2-\1/p' <<<"$1"
}

cp -a "$run_dir" "$work/run"
start_program "$work/run" ./lomaris
w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
# Ctrl+C in the window copies the leave, its summary first.
before=$(copy_focused)
first_before=$(first_day "$before")

# Focus starts on the first date; one step back is "Календарь...".
xdotool key --clearmodifiers shift+Tab space
cal=$(wait_for_window "Календарь отпуска")
xdotool windowfocus --sync "$cal"
wait_for_still_picture "$shots/calendar-view.png" "$cal"

# The cursor starts on the leave's first day: the next day becomes the first.
xdotool key --clearmodifiers Right Return
xdotool key Escape
wait_until_gone "Календарь отпуска"
xdotool windowfocus --sync "$w"
after=$(copy_focused "$before")
[ "$(first_day "$after")" = "$(date -d "$first_before + 1 day" +%F)" ] ||
  fail "the main window did not follow the day chosen in the calendar view: '$before' became '$after'"
xdotool key Escape
wait_for_exit
echo "e2e-calendar: the view chose a first day; screenshot $shots/calendar-view.png"
