#!/usr/bin/env bash
# The real program under a virtual X server with a window manager (openbox), which frames
# its windows, started from a copy of the run folder:
#   1. the main window's frame is centred on the screen, and the About box's frame over the
#      main window's;
#   2. on the first date, Shift+F10 opens the "Что это?" menu and F4 the drop-down calendar;
#   3. in the options dialog, "Добавить..." opens the date picker centred over it, and a real
#      double-click on a day that lies over "Удалить" adds that day and nothing more: after
#      "ОК" the settings file holds one holiday more.
#   4. at scale 1, 1.5 and 2 every window's frame lies inside the work area (the main
#      window, a message box, the About box, the options dialog, its help, the date picker,
#      the import's file dialog, the calendar view, its help, the export's file dialog, the
#      best dates, the view once it follows a long leave, and the department schedule's
#      window); message boxes and file
#      dialogs are centred
#      over their owner; a failed export's message leaves the view in front of the main
#      window, with the keyboard; at scale 1 the calendar view leaves the main window
#      uncovered.
# With "wide" (on a screen of 1280 x 1024), only this instead:
#   5. the calendar view, opened for leaves of 10 to 265 days, never covers the main window.
# Screenshots of the framed main window, of the options dialog with the picker open and of
# the calendar view beside the main window go to the given folder. Run it under a virtual X
# server (tests/with_x_server.sh).
# Usage: e2e_window_manager.sh <run folder> <screenshot folder> <settings tool> <clipboard reader>
#                              [wide]
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
settings_tool=$3
clipboard=$4
mode=${5:-}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
log_tag=e2e-wm
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool xprop xwininfo import openbox
make_work_folder
start_window_manager

read -r screen_width screen_height < <(xwininfo -root | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd' ')

# Fails unless the centres of two rectangles ("left top width height") lie within a pixel
# of each other; the centres are compared doubled, so that halves count.
expect_same_centre() {
  local what=$1 l1 t1 w1 h1 l2 t2 w2 h2 dx dy
  read -r l1 t1 w1 h1 <<<"$2"
  read -r l2 t2 w2 h2 <<<"$3"
  dx=$(((2 * l1 + w1) - (2 * l2 + w2)))
  dy=$(((2 * t1 + h1) - (2 * t2 + h2)))
  if [ "${dx#-}" -gt 2 ] || [ "${dy#-}" -gt 2 ]; then
    fail "$what is off centre by $((dx / 2)),$((dy / 2)) px: frame $2 against $3"
  fi
}

# Whether the centres of two rectangles ("left top width height") lie within a pixel of each
# other; the centres are compared doubled, so that halves count.
same_centre() {
  local l1 t1 w1 h1 l2 t2 w2 h2 dx dy
  read -r l1 t1 w1 h1 <<<"$1"
  read -r l2 t2 w2 h2 <<<"$2"
  dx=$(((2 * l1 + w1) - (2 * l2 + w2)))
  dy=$(((2 * t1 + h1) - (2 * t2 + h2)))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# A window's frame once it is centred on the rectangle ("left top width height"): the window
# manager frames the window and the program places it in turn, and on a busy machine either
# may pause long enough for the frame to look settled before it is; so the frame is awaited
# centred, at most 10 seconds, and then checked.
centred_frame() {
  local what=$1 window=$2 around=$3 deadline=$((SECONDS + 10)) now
  now=$(settled_frame "$window")
  while ! same_centre "$now" "$around" && [ $SECONDS -lt $deadline ]; do
    sleep 0.2
    now=$(settled_frame "$window")
  done
  expect_same_centre "$what" "$now" "$around"
  echo "$now"
}

# A window's frame once the window manager has framed it and the program has placed it:
# the same geometry twice in a row, at most 10 seconds.
settled_frame() {
  local deadline=$((SECONDS + 10)) previous='' now
  while [ $SECONDS -lt $deadline ]; do
    now=$(frame_geometry "$1")
    if [ "$now" = "$previous" ] && xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; then
      echo "$now"
      return 0
    fi
    previous=$now
    sleep 0.2
  done
  fail "the window did not settle: $now"
}


read -r _ _ area_width area_height < <(xprop -root _NET_WORKAREA | sed 's/.*= *//; s/,//g' | cut -d' ' -f1-4)
work_area="0 0 $area_width $area_height"

# Fails unless the frame ("left top width height") lies inside the work area.
expect_inside() {
  local what=$1 l t w h
  read -r l t w h <<<"$2"
  if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ $((l + w)) -gt "$area_width" ] || [ $((t + h)) -gt "$area_height" ]; then
    fail "$what at scale $scale reaches off the screen: frame $2 on $work_area"
  fi
}

# Fails unless the two frames do not overlap.
expect_apart() {
  local what=$1 l1 t1 w1 h1 l2 t2 w2 h2
  read -r l1 t1 w1 h1 <<<"$2"
  read -r l2 t2 w2 h2 <<<"$3"
  if [ "$l1" -lt $((l2 + w2)) ] && [ "$l2" -lt $((l1 + w1)) ] && [ "$t1" -lt $((t2 + h2)) ] && [ "$t2" -lt $((t1 + h1)) ]; then
    fail "$what: frame $2 covers the main window's $3"
  fi
}

# Fails unless the frame is centred over the owner's, as far as the work area lets it be:
# off centre only where it reaches the work area's edge (within the 2 px that rounding to
# the screen's pixels may leave at a scale).
expect_centred_over() {
  local what=$1 l1 t1 w1 h1 l2 t2 w2 h2 dx dy
  read -r l1 t1 w1 h1 <<<"$2"
  read -r l2 t2 w2 h2 <<<"$3"
  dx=$(((2 * l1 + w1) - (2 * l2 + w2)))
  dy=$(((2 * t1 + h1) - (2 * t2 + h2)))
  if { [ "${dx#-}" -gt 2 ] && [ "$l1" -gt 2 ] && [ $((l1 + w1)) -lt $((area_width - 2)) ]; } ||
     { [ "${dy#-}" -gt 2 ] && [ "$t1" -gt 2 ] && [ $((t1 + h1)) -lt $((area_height - 2)) ]; }; then
    fail "$what is off centre by $((dx / 2)),$((dy / 2)) px away from the screen's edges: frame $2 against $3"
  fi
}

# The part of the screen the frames ("left top width height") cover, and 10 px around them.
screenshot_of_frames() {
  local file=$1 l t w h left=1000000 top=1000000 right=0 bottom=0
  shift
  for frame in "$@"; do
    read -r l t w h <<<"$frame"
    [ "$l" -lt "$left" ] && left=$l
    [ "$t" -lt "$top" ] && top=$t
    [ $((l + w)) -gt "$right" ] && right=$((l + w))
    [ $((t + h)) -gt "$bottom" ] && bottom=$((t + h))
  done
  left=$((left > 10 ? left - 10 : 0))
  top=$((top > 10 ? top - 10 : 0))
  right=$((right + 10 < screen_width ? right + 10 : screen_width))
  bottom=$((bottom + 10 < screen_height ? bottom + 10 : screen_height))
  import -window root -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$file"
}

# Waits for the window titled so and checks that its frame is inside the screen; the window
# and its frame are left in `opened` and `opened_frame`.
open_inside() {
  opened=$(wait_for_window "$1")
  opened_frame=$(settled_frame "$opened")
  expect_inside "\"$1\"" "$opened_frame"
}

# Closes the active window the way the window manager's key does.
close_active() {
  xdotool key --clearmodifiers alt+F4
  wait_until_hidden "$1" "$2"
}

# 5. On a large screen the calendar view goes beside the main window, moving it if that
#    makes room, and covers none of it, for leaves of a few days to most of a year; each
#    time it opens it is sized for the leave, inside the screen.
wide_view() {
  start_program "$work/run" ./lomaris
  open_inside "Ломарис"
  main=$opened
  xdotool windowfocus --sync "$main"
  # From the first date, two steps on is the duration; the first leave shown beside the
  # main window where it stands goes into the screenshot.
  xdotool key --clearmodifiers Tab Tab
  for days in 10 28 60 100 265; do
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers ctrl+a
    xdotool type "$days"
    # From the duration, eight steps on is "Календарь...".
    xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab Tab space
    open_inside "Календарь отпуска"
    view=$opened
    view_frame=$opened_frame
    main_frame=$(settled_frame "$main")
    expect_apart "the calendar view of a leave of $days days" "$view_frame" "$main_frame"
    if [ "$days" = 10 ]; then
      screenshot_of_frames "$shots/calendar-beside-${area_width}.png" "$view_frame" "$main_frame"
    fi
    echo "e2e-wm: a leave of $days days: the view's frame $view_frame beside the main window's $main_frame"
    xdotool windowfocus --sync "$view"
    xdotool key Escape
    wait_until_hidden "$view" "the calendar view"
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  done

  # The view left open while the leave grows to 265 days and back to 14: it follows, and
  # ends beside the main window again, not over it where the long leave had put it.
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+a
  xdotool type 14
  xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab Tab space
  open_inside "Календарь отпуска"
  view=$opened
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  for days in 265 14; do
    xdotool key --clearmodifiers ctrl+a
    xdotool type "$days"
    typed=$(copy_focused "${typed:-}")
    [ "$typed" = "$days" ] || fail "the duration reads '$typed' after typing $days"
    view_frame=$(settled_frame "$view")
  done
  main_frame=$(settled_frame "$main")
  expect_apart "the calendar view back at 14 days after 265" "$view_frame" "$main_frame"
  echo "e2e-wm: the open view followed the leave to 265 days and back beside the main window: $view_frame"
  xdotool windowfocus --sync "$view"
  xdotool key Escape
  wait_until_hidden "$view" "the calendar view"
  xdotool windowfocus --sync "$main"
  xdotool key Escape
  wait_for_exit
}

scale=1
if [ "$mode" = wide ]; then
  cp -a "$run_dir" "$work/run"
  wide_view
  echo "e2e-wm: on $work_area the calendar view never covered the main window; screenshot" \
    "$shots/calendar-beside-${area_width}.png"
  exit 0
fi

cp -a "$run_dir" "$work/run"
holidays_before=$("$settings_tool" print "$work/run/calc.cfg" | grep -c '^holiday ')
start_program "$work/run" ./lomaris

# 1. Centring on the real frames.
main=$(wait_for_window "Ломарис")
main_frame=$(centred_frame "the main window" "$main" "0 0 $screen_width $screen_height")
wait_for_still_picture "$shots/main-window-framed.png"
echo "e2e-wm: the main window's frame $main_frame is centred on the screen"

xdotool windowfocus --sync "$main"
# The first date has the focus; nine steps on is "О программе...".
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab Tab Tab space
about=$(wait_for_window "О программе")
about_frame=$(centred_frame "the About box" "$about" "$main_frame")
xdotool windowfocus --sync "$about"
xdotool key Return
wait_until_hidden "$about" "the About box"
echo "e2e-wm: the About box's frame $about_frame is centred over the main window's"

# 2. The keyboard's menus on the first date, which has the focus again.
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab \
  shift+Tab shift+Tab
for keys in shift+F10 F4; do
  xdotool key --clearmodifiers "$keys"
  popup=$(wait_for_popup)
  xdotool key Escape
  wait_until_hidden "$popup" "what $keys opened"
done
echo "e2e-wm: Shift+F10 opened the menu and F4 the drop-down calendar"

# 3. A double-click in the date picker. From the first date, six steps on is "Настройки".
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab space
options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"
xdotool key --clearmodifiers Tab space
picker=$(wait_for_another_window "$main" "$options")
picker_frame=$(centred_frame "the date picker" "$picker" "$(settled_frame "$options")")
wait_for_still_picture "$shots/options-with-picker.png"

# Where "Удалить" is on the screen: template 106, 67, 50 x 14 of the dialog's 174 x 289
# dialog units.
read -r ox oy ow oh < <(xwininfo -id "$options" |
  sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p' |
  paste -sd' ')
x=$((ox + 131 * ow / 174))
y=$((oy + 74 * oh / 289))
# The picker is moved so that the middle of its month (nearly half-way down, where the
# weeks are) lies over "Удалить": where it opens depends on the dialog's layout.
read -r _ _ pw ph <<<"$picker_frame"
xdotool windowmove --sync "$picker" $((x - pw / 2)) $((y - 45 * ph / 100))
settled_frame "$picker" >/dev/null
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 60 1
wait_until_hidden "$picker" "the date picker"
# The focus is back on "Добавить..."; from the list before it, Enter is "ОК", which saves.
xdotool windowfocus --sync "$options"
xdotool key --clearmodifiers shift+Tab Return
wait_until_hidden "$options" "the options dialog"
holidays_after=$("$settings_tool" print "$work/run/calc.cfg" | grep -c '^holiday ')
[ "$holidays_after" = $((holidays_before + 1)) ] ||
  fail "a double-click on a day should add one holiday: $holidays_before became $holidays_after"
echo "e2e-wm: a double-click on a day over \"Удалить\" added one holiday;" \
  "screenshots $shots/main-window-framed.png, $shots/options-with-picker.png"

xdotool windowfocus --sync "$main"
xdotool key Escape
wait_for_exit

# 4. Every window inside the screen at the scales of the desktop, each opened from the keyboard.
for scale in 1 1.5 2; do
  cp -a "$run_dir" "$work/run-$scale"
  start_program "$work/run-$scale" ./lomaris QT_SCALE_FACTOR=$scale
  open_inside "Ломарис"
  main=$opened
  main_frame=$opened_frame

  # A message box: a duration that is no number, over the main window. From the first
  # date, two steps on is the duration.
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers Tab Tab ctrl+a x
  open_inside "lomaris"
  box=$opened
  expect_centred_over "the message box at scale $scale" "$opened_frame" "$main_frame"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_until_hidden "$box" "the message box"
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+a 2 8

  # The About box: from the duration, seven steps on.
  xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab space
  open_inside "О программе"
  about=$opened
  xdotool windowfocus --sync "$about"
  xdotool key Return
  wait_until_hidden "$about" "the About box"

  # The options dialog (from "О программе...", three steps back), its help, the date picker
  # and the import's file dialog.
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab space
  open_inside "Настройки"
  options=$opened
  options_frame=$opened_frame
  xdotool windowfocus --sync "$options"
  xdotool key F1
  open_inside "Ломарис — справка"
  viewer=$opened
  xdotool windowfocus --sync "$viewer"
  close_active "$viewer" "the help viewer"
  xdotool windowfocus --sync "$options"
  xdotool key --clearmodifiers Tab space
  picker=$(wait_for_another_window "$main" "$options")
  expect_inside "the date picker" "$(settled_frame "$picker")"
  xdotool windowfocus --sync "$picker"
  xdotool key Escape
  wait_until_hidden "$picker" "the date picker"
  # From "Добавить...", past the disabled "Удалить", the two check boxes.
  xdotool windowfocus --sync "$options"
  xdotool key --clearmodifiers Tab Tab Tab space
  open_inside "Производственный календарь"
  files=$opened
  expect_centred_over "the import's file dialog at scale $scale" "$opened_frame" "$options_frame"
  xdotool windowfocus --sync "$files"
  xdotool key Escape
  wait_until_hidden "$files" "the import's file dialog"
  xdotool windowfocus --sync "$options"
  xdotool key Escape
  wait_until_hidden "$options" "the options dialog"

  # The calendar view ("Календарь...", from "Настройки" four steps on), its help, its
  # export's file dialog, and the view following a long leave.
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers Tab Tab Tab Tab space
  open_inside "Календарь отпуска"
  view=$opened
  view_frame=$opened_frame
  if [ "$scale" = 1 ]; then
    main_frame=$(settled_frame "$main")
    expect_apart "the calendar view on ${area_width} x ${area_height}" "$view_frame" "$main_frame"
    screenshot_of_frames "$shots/calendar-beside-${area_width}.png" "$view_frame" "$main_frame"
  fi
  xdotool windowfocus --sync "$view"
  xdotool key F1
  open_inside "Ломарис — справка"
  viewer=$opened
  xdotool windowfocus --sync "$viewer"
  close_active "$viewer" "the view's help viewer"
  xdotool windowfocus --sync "$view"
  xdotool key --clearmodifiers Tab Return
  open_inside "Экспорт в календарь"
  files=$opened
  expect_centred_over "the export's file dialog at scale $scale" "$opened_frame" "$view_frame"
  # A file where its folder should be: the export fails, and says so over the view, which
  # stays in front of the main window and has the keyboard again.
  xdotool windowfocus --sync "$files"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$work/run-$scale/calc.cfg/leave.ics"
  xdotool key Return
  wait_until_hidden "$files" "the export's file dialog"
  open_inside "lomaris"
  box=$opened
  expect_centred_over "the failed export's message at scale $scale" "$opened_frame" "$view_frame"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_until_hidden "$box" "the failed export's message"
  deadline=$((SECONDS + 10))
  until [ "$(xdotool getactivewindow 2>/dev/null)" = "$view" ]; do
    [ $SECONDS -lt $deadline ] || fail "after the failed export's message the calendar view lost the keyboard"
    sleep 0.1
  done
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  [ "$(tr ' ' '\n' <<<"$stacking" | grep -nx "$(printf '0x%x' "$view")" | cut -d: -f1)" -gt \
    "$(tr ' ' '\n' <<<"$stacking" | grep -nx "$(printf '0x%x' "$main")" | cut -d: -f1)" ] ||
    fail "after the failed export's message the main window is over the calendar view"
  # "Лучшие даты...", the button after the export's, which has the keyboard again: the
  # dialog, its fields, list and buttons inside the screen.
  xdotool windowfocus --sync "$view"
  xdotool key --clearmodifiers Tab Return
  open_inside "Лучшие даты"
  best=$opened
  [ "$scale" = 1 ] || wait_for_still_picture "$shots/best-dates-scale-$scale.png" "$best"
  xdotool windowfocus --sync "$best"
  xdotool key Escape
  wait_until_hidden "$best" "the best dates"
  # From "Календарь...", eight steps back to the duration.
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a 2 6 5
  # The window has taken the 265 days, and the view has followed the leave once it settles.
  typed=$(copy_focused)
  [ "$typed" = 265 ] || fail "the duration reads '$typed' after typing 265"
  expect_inside "the calendar view after a leave of 265 days" "$(settled_frame "$view")"
  xdotool windowfocus --sync "$view"
  xdotool key Escape
  wait_until_hidden "$view" "the calendar view"

  xdotool windowfocus --sync "$main"
  xdotool key Escape
  wait_for_exit
  # The department schedule's window with a table: inside the screen, title bar and all.
  printf '%s\r\n' "department,position,person,personnel_number,first_day,days" \
    "ОТК,инженер,Иванов Иван Иванович,17,2026-06-01,14" \
    "ОТК,инженер,Петров Пётр Петрович,18,2026-07-06,28" >"$work/run-$scale/plan.csv"
  printf '#!/bin/sh\nexec ./lomaris-schedule plan.csv\n' >"$work/run-$scale/schedule.sh"
  chmod +x "$work/run-$scale/schedule.sh"
  start_program "$work/run-$scale" ./schedule.sh QT_SCALE_FACTOR=$scale
  schedule_pid=$pid
  deadline=$((SECONDS + 60))
  until schedule=$(xdotool search --onlyvisible --classname '^lomaris-schedule$' 2>/dev/null | head -1) &&
    [ -n "$schedule" ]; do
    [ $SECONDS -lt $deadline ] || fail "no schedule window at scale $scale within 60 s"
    sleep 0.2
  done
  expect_inside "the schedule window" "$(settled_frame "$schedule")"
  [ "$scale" = 1 ] || wait_for_still_picture "$shots/schedule-scale-$scale.png" "$schedule"
  xdotool windowfocus --sync "$schedule"
  xdotool key --clearmodifiers alt+F4
  wait "$schedule_pid" || true
  echo "e2e-wm: at scale $scale every window's frame lies inside the $work_area work area"
done
