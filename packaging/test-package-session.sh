#!/usr/bin/env bash
# The new user's session of test-package.sh, under Xvfb: starts the installed program the way
# the desktop entry does, checks the seeded settings, changes one in the options dialog.
#   test-package-session.sh DEFAULT_CALC_CFG
set -euo pipefail
default=$1
export XDG_RUNTIME_DIR=$(mktemp -d)  # private to this session; Qt wants one
folder=$HOME/.local/share/lomaris
fail() { echo "test-package: $*" >&2; exit 1; }

# The visible window of the program titled exactly so (its UTF-8 name, which xdotool cannot
# match here); polls for at most 20 seconds.
wait_for_window() {
  local title=$1 deadline=$((SECONDS + 20)) w
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$title\" appeared"
    for w in $(xdotool search --onlyvisible --classname '^lomaris$' 2>/dev/null); do
      if [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  fail "no window \"$title\" within 20 s"
}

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
