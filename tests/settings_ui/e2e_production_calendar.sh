#!/usr/bin/env bash
# The production calendar in the real program under a virtual X server, started from a copy
# of the run folder: a leave from Monday 19 April 2027 is typed into the first date, then
# "Настройки", "Производственный календарь..." and a calendar file for 2027 chosen in the
# file dialog, then "ОК". The year is stored beside calc.cfg, and the main window counts the
# working Saturday 24 April and the days off on 30 April and 3 May: the leave ends and the
# first working day after it come later. Screenshots of the options dialog after the import
# and of the main window go to the given folder. Run it under xvfb-run.
# Usage: e2e_production_calendar.sh <run folder> <screenshot folder> <settings tool>
#                                   <clipboard reader> <calendar file for 2027>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
settings_tool=$3
clipboard=$4
calendar=$(cd "$(dirname "$5")" && pwd)/$(basename "$5")
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
log_tag=e2e
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool xprop import
make_work_folder

cp -a "$run_dir" "$work/run"
[ -f "$work/run/calc.cfg" ] || fail "the run folder has no calc.cfg"
[ ! -e "$work/run/production-calendar" ] || fail "the run folder should hold no imported years"
"$settings_tool" calendar-years --dir "$work/run" | grep -qx 'years 2013–2026' ||
  fail "the shipped years should be 2013–2026"

start_program "$work/run" ./lomaris
main=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$main"

# The focus starts on the first date: its day section selected, the digits fill the day,
# the month and the year in turn.
xdotool key --clearmodifiers Home shift+Right shift+Right
xdotool type --delay 100 "19042027"
first_day=$(copy_focused)
[ "$first_day" = "19.04.2027" ] || fail "the first day reads '$first_day'"
# Tab order: first day, last day, duration, pin, last working day, first working day.
xdotool key --clearmodifiers Tab
last_before=$(copy_focused "$first_day")
xdotool key --clearmodifiers Tab Tab Tab Tab
first_work_before=$(copy_focused "$last_before")
# Without 2027 in the calendar, 28 working days run to Wednesday 26 May.
[ "$last_before $first_work_before" = "26.05.2027 27.05.2027" ] ||
  fail "before the import: leave to $last_before, first working day $first_work_before"

xdotool key --clearmodifiers Tab space
options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"

# From the list: "Добавить...", the two check boxes, then "Производственный календарь...".
xdotool key --clearmodifiers Tab Tab Tab Tab space
files=$(wait_for_window "Производственный календарь")
xdotool windowfocus --sync "$files"
# The file name box has the focus; a whole path is taken as it stands.
xdotool type --delay 20 "$calendar"
xdotool key --clearmodifiers Return
deadline=$((SECONDS + 10))
while window_shown "Производственный календарь"; do
  [ $SECONDS -lt $deadline ] || fail "the file dialog did not close"
  xdotool key --clearmodifiers Return  # a completion list may take the first one
  sleep 0.5
done

xdotool windowfocus --sync "$options"
sleep 0.3
screenshot "$shots/options-production-calendar.png" "$options"
[ ! -e "$work/run/production-calendar" ] || fail "the year was stored before ОК"
# The focus is back on "Производственный календарь..."; the next control is "ОК".
xdotool key --clearmodifiers Tab space
wait_until_gone "Настройки"

[ -f "$work/run/production-calendar/2027.xml" ] || fail "2027 was not stored beside calc.cfg"
"$settings_tool" calendar-years --dir "$work/run" | grep -qx 'years 2013–2027' ||
  fail "the folder should cover 2013–2027 now"

xdotool windowfocus --sync "$main"
# The focus is back on "Настройки": one back is the first working day, four more the last day.
xdotool key --clearmodifiers shift+Tab
first_work_after=$(copy_focused "$last_before")
xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab
last_after=$(copy_focused "$first_work_after")
# Saturday 24 April counts as a working day, Friday 30 April and Monday 3 May are off.
[ "$last_after $first_work_after" = "28.05.2027 31.05.2027" ] ||
  fail "after the import: leave to $last_after, first working day $first_work_after"
screenshot "$shots/main-window-production-calendar.png" "$main"

xdotool key Escape
wait_for_exit
echo "e2e: 2027 imported: the leave from 19.04.2027 now ends $last_after instead of $last_before," \
  "first working day $first_work_after instead of $first_work_before;" \
  "screenshots $shots/options-production-calendar.png, $shots/main-window-production-calendar.png"
