#!/usr/bin/env bash
# The calendar view in the real program under a virtual X server: "Календарь..." reached
# with the keyboard opens the window "Календарь отпуска" beside the main window, which is
# modal; the view still takes the keyboard, and a day chosen there with Right and Enter
# becomes the leave's first day in the main window. Esc closes the view, then the program.
# Screenshots go to the given folder. Run it under a virtual X server (tests/with_x_server.sh).
# Usage: e2e_calendar_view.sh <run folder> <screenshot folder>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
log_tag=e2e-calendar
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool xprop xwininfo import compare
make_work_folder

differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Waits at most 10 seconds for the window to look different from the picture.
wait_until_changed() {
  local window=$1 before=$2 out=$3 deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.2
    screenshot "$out" "$window"
    [ "$(differing_pixels "$before" "$out")" != 0 ] && return 0
  done
  fail "$4"
}

cp -a "$run_dir" "$work/run"
start_program "$work/run" ./lomaris
w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
sleep 0.5
screenshot "$work/main-before.png" "$w"

# Focus starts on the first date; one step back is "Календарь...".
xdotool key --clearmodifiers shift+Tab space
cal=$(wait_for_window "Календарь отпуска")
xdotool windowfocus --sync "$cal"
sleep 0.5
screenshot "$shots/calendar-view.png" "$cal"

# The cursor starts on the leave's first day: the next day becomes the first.
xdotool key --clearmodifiers Right Return
wait_until_changed "$w" "$work/main-before.png" "$work/main-after.png" \
  "the main window did not follow the day chosen in the calendar view"
xdotool key Escape
deadline=$((SECONDS + 10))
while window_shown "Календарь отпуска"; do
  [ $SECONDS -lt $deadline ] || fail "Esc did not close the calendar view"
  sleep 0.1
done
xdotool windowfocus --sync "$w"
xdotool key Escape
wait_for_exit
echo "e2e-calendar: the view chose a first day; screenshot $shots/calendar-view.png"
