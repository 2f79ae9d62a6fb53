#!/usr/bin/env bash
# The options dialog in the real program under a virtual X server, started from a copy of
# the run folder: "Настройки" opens it over the main window, "Добавить..." opens the date
# picker and Esc closes it, Saturday is unticked with the keyboard, Enter confirms. The settings file then says Saturday is a working day, and the
# notes (copied from the main window to the clipboard) end the same leave earlier.
# Screenshots of both dialogs go to the given folder. Run it under a virtual X server (tests/with_x_server.sh).
# Usage: e2e_options_dialog.sh <run folder> <screenshot folder> <settings tool> <clipboard reader>
set -euo pipefail

run_dir=$(cd "$1" && pwd)
shots=$2
settings_tool=$3
clipboard=$4
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
log_tag=e2e
# shellcheck source-path=SCRIPTDIR source=../x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
require_x11_tools xdotool xprop import
make_work_folder

# "Отпуск с 03.06.2024 по 11.07.2024, количество дней: 28" -> "2024-07-11 03.06.2024 28".
summary() {
  sed -n '1s/^Отпуск с \([0-9.]*\) по \([0-9]*\)\.\([0-9]*\)\.\([0-9]*\), количество дней: \([0-9]*\).*/\4-\3-\2 \1 \5/p' <<<"$1"
}

cp -a "$run_dir" "$work/run"
[ -f "$work/run/calc.cfg" ] || fail "the run folder has no calc.cfg"
"$settings_tool" print "$work/run/calc.cfg" | grep -qx 'weekday Saturday off' ||
  fail "the shipped settings should have Saturday off"
# A Saturday made a working day shortens a leave only where the length counts working days;
# the shipped settings count days off too, so this copy is set to count working days only.
"$settings_tool" print "$work/run/calc.cfg" |
  sed 's/^include-days-off yes$/include-days-off no/' >"$work/working-days.txt"
"$settings_tool" build "$work/working-days.txt" "$work/run/calc.cfg"
grep -qx 'include-days-off no' "$work/working-days.txt" || fail "days off are still counted"

start_program "$work/run" ./lomaris
main=$(wait_for_window "Ломарис")
xdotool windowfocus --sync "$main"

# The focus starts on the first date; seven tabs reach the notes, one back "Настройки".
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab Tab
before=$(copy_focused)
read -r end_before from_before days_before <<<"$(summary "$before")" ||
  fail "unexpected notes: $before"
xdotool key --clearmodifiers shift+Tab space

options=$(wait_for_window "Настройки")
xdotool windowfocus --sync "$options"

# "Добавить..." opens the date picker, which has no caption: the program's one other
# window. Esc closes it again.
xdotool key --clearmodifiers Tab space
picker=$(wait_for_another_window "$main" "$options")
wait_for_still_picture "$shots/date-picker.png" "$picker"
xdotool windowfocus --sync "$picker"
xdotool key --clearmodifiers Escape
wait_until_hidden "$picker" "the date picker"

# Back to the list: Saturday is its seventh row.
xdotool windowfocus --sync "$options"
xdotool key --clearmodifiers shift+Tab Home Down Down Down Down Down Down space
wait_for_still_picture "$shots/options-dialog.png" "$options"
xdotool key --clearmodifiers Return
wait_until_gone "Настройки"

"$settings_tool" print "$work/run/calc.cfg" >"$work/settings.txt"
grep -qx 'weekday Saturday working' "$work/settings.txt" || fail "Saturday was not saved as a working day"
grep -qx 'weekday Sunday off' "$work/settings.txt" || fail "Sunday changed too"

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers Tab
after=$(copy_focused "$before")
read -r end_after from_after days_after <<<"$(summary "$after")" ||
  fail "unexpected notes: $after"
[ "$from_after" = "$from_before" ] && [ "$days_after" = "$days_before" ] ||
  fail "the leave should keep its first day and duration: '$before' became '$after'"
# With Saturdays counted as working days the same duration ends sooner.
[[ "$end_after" < "$end_before" ]] ||
  fail "the leave should end earlier: '$before' became '$after'"

xdotool key Escape
wait_for_exit
echo "e2e: Saturday made a working day: the leave now ends $end_after instead of $end_before;" \
  "screenshots $shots/options-dialog.png, $shots/date-picker.png"
