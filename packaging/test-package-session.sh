#!/usr/bin/env bash
# The new user's session of test-package.sh, under Xvfb: starts the installed program the way
# the desktop entry does, checks the seeded settings, changes one in the options dialog.
#   test-package-session.sh DEFAULT_CALC_CFG
set -euo pipefail
default=$1
export XDG_RUNTIME_DIR=$(mktemp -d)  # private to this session; Qt wants one
folder=$HOME/.local/share/lomaris
log_tag=test-package
# test-package.sh puts the shared helpers beside this script.
# shellcheck source-path=SCRIPTDIR source=../tests/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

lomaris &
pid=$!
w=$(wait_for_window "Ломарис")
cmp -s "$folder/calc.cfg" "$default" || fail "the user's folder was not seeded with the default settings"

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
