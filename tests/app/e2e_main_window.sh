#!/usr/bin/env bash
# The real program under a virtual X server, started from a copy of the run folder:
#   1. with the shipped settings: the window "Ломарис" appears, a duration typed into it
#      with the keyboard changes what it shows, Esc closes it and the process ends with 0;
#      under the C locale its dates read as a Russian user writes them;
#   2. without a settings file: the warning comes first, alone on the screen; after it is
#      confirmed the window appears;
#   3. started from a folder that holds only the settings, so that the help file is found
#      beside the executable: F1 shows the first date's help pop-up, Esc closes only the
#      pop-up, "О программе..." opens the About box, which Enter closes, and F1 in the
#      options dialog opens the program's help at the page about that dialog.
# Screenshots go to the given folder. Run it under a virtual X server (tests/with_x_server.sh).
# Usage: e2e_main_window.sh <run folder> <screenshot folder> <clipboard reader>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
clipboard=$3
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
log_tag=e2e
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool xprop xwininfo import compare
make_work_folder

# 1. With the shipped settings.
cp -a "$run_dir" "$work/run"
[ -f "$work/run/calc.cfg" ] || fail "the run folder has no calc.cfg"
start_program "$work/run" ./lomaris
w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
wait_for_still_picture "$work/before.png"
# Focus starts on the first date; two tabs reach the duration.
xdotool key --clearmodifiers Tab Tab ctrl+a
xdotool type --delay 50 "10"
# What was typed is in the box, and the window has worked the leave out again.
typed=$(copy_focused)
[ "$typed" = 10 ] || fail "the duration reads '$typed' after typing 10"
wait_for_repaint "$work/before.png" "$shots/main-window.png"
xdotool key Escape
wait_for_exit
echo "e2e: typed a duration; screenshot $shots/main-window.png"

# 1a. On a machine whose locale is none (C, as a new one without a session has): dates in
#     the interface language's form, as a Russian user writes them.
start_program "$work/run" ./lomaris LANG=C.UTF-8
w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
leave=$(copy_focused)
grep -Eq '^Отпуск с [0-9]{2}\.[0-9]{2}\.[0-9]{4} по [0-9]{2}\.[0-9]{2}\.[0-9]{4}, количество дней' <<<"$leave" ||
  fail "under the C locale the leave reads: $leave"
xdotool key Escape
wait_for_exit
echo "e2e: under the C locale the dates read as in Russian: ${leave%%$'\n'*}"

# 2. Without a settings file.
rm -f "$work/run/calc.cfg"
start_program "$work/run" ./lomaris
box=$(wait_for_window "lomaris")
window_shown "Ломарис" && fail "the window appeared before the warning was confirmed"
wait_for_still_picture "$shots/missing-settings.png"
xdotool windowfocus --sync "$box"
xdotool key Return
w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
xdotool key Escape
wait_for_exit
echo "e2e: warned once without settings; screenshot $shots/missing-settings.png"

# 3. Help and the About box.
mkdir "$work/elsewhere"
cp "$run_dir/calc.cfg" "$work/elsewhere/"
rm -f "$work/elsewhere/readme.chm"
start_program "$work/elsewhere" "$work/run/lomaris"
w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
wait_for_still_picture "$work/before-help.png"
xdotool key F1
popup=$(wait_for_popup)
wait_for_repaint "$work/before-help.png" "$shots/help-popup.png"
xdotool key Escape
wait_until_hidden "$popup" "the help pop-up"
window_shown "Ломарис" || fail "Esc on the help pop-up closed the window"
echo "e2e: F1 showed a help pop-up; screenshot $shots/help-popup.png"

wait_for_still_picture "$work/before-about.png"
# Focus is back on the first date; two steps back, past "Календарь...", is "О программе...".
xdotool key shift+Tab shift+Tab space
about=$(wait_for_window "О программе")
wait_for_repaint "$work/before-about.png" "$shots/about-box.png"
xdotool windowfocus --sync "$about"
xdotool key Return
wait_until_hidden "$about" "the About box"
echo "e2e: the About box opened and closed; screenshot $shots/about-box.png"

xdotool windowfocus --sync "$w"
wait_for_still_picture "$work/before-options.png"
# From "О программе..." back past "Закрыть" and the notes to "Настройки".
xdotool key shift+Tab shift+Tab shift+Tab space
options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"
xdotool key F1
viewer=$(wait_for_window "Ломарис — справка")
wait_for_repaint "$work/before-options.png" "$shots/help-viewer.png"
# The viewer belongs to the dialog and closes with it.
xdotool windowfocus --sync "$options"
xdotool key Escape
wait_until_hidden "$viewer" "the help viewer"
wait_until_hidden "$options" "the options dialog"
echo "e2e: F1 in the options dialog opened the help viewer; screenshot $shots/help-viewer.png"

xdotool windowfocus --sync "$w"
xdotool key Escape
wait_for_exit
