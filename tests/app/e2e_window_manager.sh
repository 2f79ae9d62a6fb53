#!/usr/bin/env bash
# The real program under a virtual X server with a window manager (openbox), which frames
# its windows, started from a copy of the run folder:
#   1. the main window's frame is centred on the screen, and the About box's frame over the
#      main window's;
#   2. on the first date, Shift+F10 opens the "Что это?" menu and F4 the drop-down calendar;
#   3. in the options dialog, "Добавить..." opens the date picker centred over it, and a real
#      double-click on a day that lies over "Удалить" adds that day and nothing more: after
#      "ОК" the settings file holds one holiday more.
# Screenshots of the framed main window and of the options dialog with the picker open go
# to the given folder. Run it under a virtual X server (tests/with_x_server.sh).
# Usage: e2e_window_manager.sh <run folder> <screenshot folder> <settings tool>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
settings_tool=$3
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

cp -a "$run_dir" "$work/run"
holidays_before=$("$settings_tool" print "$work/run/calc.cfg" | grep -c '^holiday ')
start_program "$work/run" ./lomaris

# 1. Centring on the real frames.
main=$(wait_for_window "Ломарис")
main_frame=$(settled_frame "$main")
expect_same_centre "the main window" "$main_frame" "0 0 $screen_width $screen_height"
screenshot "$shots/main-window-framed.png"
echo "e2e-wm: the main window's frame $main_frame is centred on the screen"

xdotool windowfocus --sync "$main"
# The first date has the focus; nine steps on is "О программе...".
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab Tab Tab space
about=$(wait_for_window "О программе")
about_frame=$(settled_frame "$about")
expect_same_centre "the About box" "$about_frame" "$main_frame"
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
picker_frame=$(settled_frame "$picker")
expect_same_centre "the date picker" "$picker_frame" "$(settled_frame "$options")"
screenshot "$shots/options-with-picker.png"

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
