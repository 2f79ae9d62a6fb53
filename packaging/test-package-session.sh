#!/usr/bin/env bash
# The new user's session of test-package.sh, under Xvfb: starts the installed program the way
# the desktop entry does, in Russian, checks the seeded settings and a leave picked as a new
# user picks one, changes a setting in the options dialog.
#   test-package-session.sh DEFAULT_CALC_CFG
set -euo pipefail
default=$1
export XDG_RUNTIME_DIR=$(mktemp -d)  # private to this session; Qt wants one
folder=$HOME/.local/share/lomaris
log_tag=test-package
clipboard="$(dirname "${BASH_SOURCE[0]}")/clipboard-text"  # read by copy_focused
# test-package.sh puts the shared helpers beside this script.
# shellcheck source-path=SCRIPTDIR source=../tests/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

LANG=ru_RU.UTF-8 lomaris &
pid=$!
w=$(wait_for_window "Ломарис")
cmp -s "$folder/calc.cfg" "$default" || fail "the user's folder was not seeded with the default settings"

# A new user picks 9 June 2025 and keeps the duration of 28 days the window opens with. A
# leave is counted in calendar days, the holidays inside it left out: Russia Day, 12 June,
# moves its end from 6 to 7 July.
xdotool windowfocus --sync "$w"
# The focus starts on the first date, its day selected: the digits fill day, month, year.
xdotool key --clearmodifiers Home shift+Right shift+Right
xdotool type --delay 100 "09062025"
leave=$(copy_focused)
grep -qx "Отпуск с 09.06.2025 по 07.07.2025, количество дней: 28" <<<"$(head -n 1 <<<"$leave" | tr -d '\r')" ||
  fail "28 days from 9 June 2025 should end on 7 July 2025: $leave"
grep -q "Первый рабочий день: 08.07.2025" <<<"$leave" ||
  fail "the first working day after the leave should be 8 July 2025: $leave"

# "Настройки" is the seventh stop in Tab order from the first date; in the options dialog the
# list of days comes first, Sunday on top: Saturday is the seventh row. Space unticks it.
xdotool windowfocus --sync "$w"
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab space
options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"
xdotool key --clearmodifiers Home Down Down Down Down Down Down space Return
deadline=$((SECONDS + 20))
while cmp -s "$folder/calc.cfg" "$default"; do
  [ $SECONDS -lt $deadline ] || fail "confirming the options dialog saved nothing"
  sleep 0.1
done

w=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$w"
xdotool key Escape
wait "$pid"
