#!/usr/bin/env bash
# The options dialog in the real program under a virtual X server, started from a copy of
# the run folder: "Настройки" opens it over the main window, "Добавить..." opens the date
# picker and Esc closes it, Saturday is unticked with the keyboard, Enter confirms. The settings file then says Saturday is a working day, and the
# notes (copied from the main window to the clipboard) end the same leave earlier.
# Screenshots of both dialogs go to the given folder. Run it under xvfb-run.
# Usage: e2e_options_dialog.sh <run folder> <screenshot folder> <settings tool> <clipboard reader>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
settings_tool=$3
clipboard=$4
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
for tool in xdotool xprop import; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "e2e: no DISPLAY; run under xvfb-run" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "e2e: $*" >&2; exit 1; }

# The visible window of the program with exactly this title (its UTF-8 name); xdotool
# cannot match Cyrillic names itself. Empty when there is none.
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^lomaris$' 2>/dev/null); do
    if [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
      echo "$w"
      return 0
    fi
  done
}

wait_for_window() {
  local deadline=$((SECONDS + 20)) w
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\" appeared"
    w=$(find_window "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  fail "no window \"$1\" within 20 s"
}

wait_until_gone() {
  local deadline=$((SECONDS + 10))
  while [ -n "$(find_window "$1")" ]; do
    [ $SECONDS -lt $deadline ] || fail "\"$1\" did not close"
    sleep 0.1
  done
}

# The notes box's whole text, through the clipboard; the keyboard focus must be on it.
# Waits until the clipboard holds something other than `previous`.
copy_notes() {
  local previous=${1:-} deadline=$((SECONDS + 10)) text=
  xdotool key --clearmodifiers ctrl+a ctrl+c
  while [ $SECONDS -lt $deadline ]; do
    text=$("$clipboard" 2>/dev/null || true)
    if [ -n "$text" ] && [ "$text" != "$previous" ]; then
      printf '%s' "$text"
      return 0
    fi
    sleep 0.1
  done
  fail "no new notes on the clipboard; it holds: '$text'"
}

# "Отпуск с 03.06.2024 по 11.07.2024, количество дней: 28" -> "2024-07-11 03.06.2024 28".
summary() {
  sed -n '1s/^Отпуск с \([0-9.]*\) по \([0-9]*\)\.\([0-9]*\)\.\([0-9]*\), количество дней: \([0-9]*\).*/\4-\3-\2 \1 \5/p' <<<"$1"
}

cp -a "$run_dir" "$work/run"
[ -f "$work/run/calc.cfg" ] || fail "the run folder has no calc.cfg"
"$settings_tool" print "$work/run/calc.cfg" | grep -qx 'weekday Saturday off' ||
  fail "the shipped settings should have Saturday off"

(cd "$work/run" && exec env -u LC_ALL LANG=ru_RU.UTF-8 ./lomaris) &
pid=$!
main=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$main"

# The focus starts on the first date; seven tabs reach the notes, one back "Настройки".
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab
before=$(copy_notes)
read -r end_before from_before days_before <<<"$(summary "$before")" ||
  fail "unexpected notes: $before"
xdotool key --clearmodifiers shift+Tab space

options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"

# "Добавить..." opens the date picker, which has no caption: the program's one other
# window. Esc closes it again.
xdotool key --clearmodifiers Tab space
deadline=$((SECONDS + 20))
picker=
while [ -z "$picker" ]; do
  [ $SECONDS -lt $deadline ] || fail "the date picker did not open"
  for w in $(xdotool search --onlyvisible --classname '^lomaris$' 2>/dev/null); do
    [ "$w" != "$main" ] && [ "$w" != "$options" ] && picker=$w
  done
  sleep 0.1
done
import -window "$picker" "$shots/date-picker.png"
xdotool windowfocus --sync "$picker"
xdotool key --clearmodifiers Escape
while xdotool search --onlyvisible --classname '^lomaris$' 2>/dev/null | grep -qx "$picker"; do
  [ $SECONDS -lt $deadline ] || fail "the date picker did not close"
  sleep 0.1
done

# Back to the list: Saturday is its seventh row.
xdotool windowfocus --sync "$options"
xdotool key --clearmodifiers shift+Tab Home Down Down Down Down Down Down space
import -window "$options" "$shots/options-dialog.png"
xdotool key --clearmodifiers Return
wait_until_gone "Настройки"

"$settings_tool" print "$work/run/calc.cfg" >"$work/settings.txt"
grep -qx 'weekday Saturday working' "$work/settings.txt" || fail "Saturday was not saved as a working day"
grep -qx 'weekday Sunday off' "$work/settings.txt" || fail "Sunday changed too"

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers Tab
after=$(copy_notes "$before")
read -r end_after from_after days_after <<<"$(summary "$after")" ||
  fail "unexpected notes: $after"
[ "$from_after" = "$from_before" ] && [ "$days_after" = "$days_before" ] ||
  fail "the leave should keep its first day and duration: '$before' became '$after'"
# With Saturdays counted as working days the same duration ends sooner.
[[ "$end_after" < "$end_before" ]] ||
  fail "the leave should end earlier: '$before' became '$after'"

xdotool key Escape
deadline=$((SECONDS + 10))
while kill -0 "$pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the program did not end after its window was closed"
  sleep 0.1
done
wait "$pid" || fail "the program ended with $?"
pid=
echo "e2e: Saturday made a working day: the leave now ends $end_after instead of $end_before;" \
  "screenshots $shots/options-dialog.png, $shots/date-picker.png"
