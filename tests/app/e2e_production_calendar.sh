#!/usr/bin/env bash
# The production calendar in the real program under a virtual X server, started from a copy
# of the run folder: a leave from Monday 19 April 2027 is typed into the first date, then
# "Настройки", "Производственный календарь..." and a calendar file for 2027 chosen in the
# file dialog, then "ОК". The year is stored beside calc.cfg, and the main window counts the
# working Saturday 24 April and the days off on 30 April and 3 May: the leave ends and the
# first working day after it come later. Then "Настройки" again, "Удалить загруженный год"
# and 2027 chosen in its menu, "ОК": the file is gone and the leave is as before the import.
# Screenshots of the options dialog after the import, of the import's report and of the main
# window go to the given folder. Run it under a virtual X server (tests/with_x_server.sh).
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

# "Отпуск с 19.04.2027 по 26.05.2027, ..." and "Первый рабочий день: 27.05.2027" in the
# copied leave -> "19.04.2027 26.05.2027 27.05.2027".
leave_dates() {
  local first last work
  first=$(sed -n '1s/^Отпуск с \([0-9.]*\) по .*/\1/p' <<<"$1")
  last=$(sed -n '1s/^Отпуск с [0-9.]* по \([0-9.]*\),.*/\1/p' <<<"$1")
  work=$(sed -n 's/^Первый рабочий день: \([0-9.]*\).*/\1/p' <<<"$1")
  echo "${first:-?} ${last:-?} ${work:-?}"
}

cp -a "$run_dir" "$work/run"
[ -f "$work/run/calc.cfg" ] || fail "the run folder has no calc.cfg"
[ ! -e "$work/run/production-calendar" ] || fail "the run folder should hold no imported years"
"$settings_tool" calendar-years --dir "$work/run" | grep -qx 'years 2013–2026' ||
  fail "the shipped years should be 2013–2026"
# Moved days off and working Saturdays move the leave's end only where the length counts
# working days; the shipped settings count days off too, so this copy is set to count
# working days only.
"$settings_tool" print "$work/run/calc.cfg" |
  sed 's/^include-days-off yes$/include-days-off no/' >"$work/working-days.txt"
"$settings_tool" build "$work/working-days.txt" "$work/run/calc.cfg"
grep -qx 'include-days-off no' "$work/working-days.txt" || fail "days off are still counted"

start_program "$work/run" ./lomaris
main=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$main"

# The focus starts on the first date: its day section selected, the digits fill the day,
# the month and the year in turn.
xdotool key --clearmodifiers Home shift+Right shift+Right
xdotool type --delay 100 "19042027"
# Ctrl+C in the window copies the leave: its notes, then the two working days.
before=$(copy_focused)
read -r first_day last_before first_work_before <<<"$(leave_dates "$before")"
[ "$first_day" = "19.04.2027" ] || fail "the first day did not take the date typed: $before"
# Without 2027 in the calendar, 28 working days run to Wednesday 26 May.
[ "$last_before $first_work_before" = "26.05.2027 27.05.2027" ] ||
  fail "before the import: $before"
grep -q "Производственный календарь на 2027 год не загружен" <<<"$before" ||
  fail "the notes should say that 2027 is not covered: $before"

# Seven tabs reach the notes, one back "Настройки".
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab shift+Tab space
options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"

# From the list: "Добавить...", the two check boxes, then "Производственный календарь...".
xdotool key --clearmodifiers Tab Tab Tab Tab space
files=$(wait_for_window "Производственный календарь")
xdotool windowfocus --sync "$files"
# The file name box has the focus; a whole path is taken as it stands.
xdotool type --delay 20 "$calendar"
# One Return opens the file, whether or not the box has opened its completion list; a
# second one would close the report that follows.
wait_for_still_picture "$work/typed.png"
xdotool key --clearmodifiers Return
wait_until_gone "Производственный календарь"

# The import says what it did, in a box of its own.
report=$(wait_for_window "lomaris")
wait_for_still_picture "$shots/production-calendar-import-report.png" "$report"
xdotool windowfocus --sync "$report"
xdotool key --clearmodifiers Return
wait_until_gone "lomaris"

xdotool windowfocus --sync "$options"
wait_for_still_picture "$shots/options-production-calendar.png" "$options"
[ ! -e "$work/run/production-calendar" ] || fail "the year was stored before ОК"
# The focus is back on "Производственный календарь..."; "Удалить загруженный год" follows,
# then "ОК".
xdotool key --clearmodifiers Tab Tab space
wait_until_gone "Настройки"

[ -f "$work/run/production-calendar/2027.xml" ] || fail "2027 was not stored beside calc.cfg"
"$settings_tool" calendar-years --dir "$work/run" | grep -qx 'years 2013–2027' ||
  fail "the folder should cover 2013–2027 now"

xdotool windowfocus --sync "$main"
# The focus is back on "Настройки".
after=$(copy_focused "$before")
read -r first_day last_after first_work_after <<<"$(leave_dates "$after")"
# Saturday 24 April counts as a working day, Friday 30 April and Monday 3 May are off.
[ "$first_day $last_after $first_work_after" = "19.04.2027 28.05.2027 31.05.2027" ] ||
  fail "after the import: $after"
! grep -q "Производственный календарь на 2027 год" <<<"$after" ||
  fail "the notes still say that 2027 is not covered: $after"
screenshot "$shots/main-window-production-calendar.png" "$main"

# The year taken away again: "Настройки" has the focus; in the options dialog five tabs from
# the list reach "Удалить загруженный год", whose menu offers 2027.
xdotool key --clearmodifiers space
options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"
xdotool key --clearmodifiers Tab Tab Tab Tab Tab space
wait_for_popup >/dev/null
xdotool key --clearmodifiers Down Return
removed=$(wait_for_window "lomaris")
xdotool windowfocus --sync "$removed"
xdotool key --clearmodifiers Return
wait_until_gone "lomaris"
[ -f "$work/run/production-calendar/2027.xml" ] || fail "2027 was removed before ОК"
xdotool windowfocus --sync "$options"
# The button went out with the last year to remove; the focus moved on to "ОК".
xdotool key --clearmodifiers Return
wait_until_gone "Настройки"
[ ! -e "$work/run/production-calendar/2027.xml" ] || fail "2027 is still stored after its removal"
"$settings_tool" calendar-years --dir "$work/run" | grep -qx 'years 2013–2026' ||
  fail "the folder should cover 2013–2026 again"
xdotool windowfocus --sync "$main"
removed_leave=$(copy_focused "$after")
read -r first_day last_removed first_work_removed <<<"$(leave_dates "$removed_leave")"
[ "$first_day $last_removed $first_work_removed" = "19.04.2027 26.05.2027 27.05.2027" ] ||
  fail "after the removal: $removed_leave"

xdotool key Escape
wait_for_exit
echo "e2e: 2027 imported: the leave from 19.04.2027 now ends $last_after instead of $last_before," \
  "first working day $first_work_after instead of $first_work_before;" \
  "removed again: $last_removed;" \
  "screenshots $shots/options-production-calendar.png, $shots/main-window-production-calendar.png"
