#!/usr/bin/env bash
# Installs the Debian package on this machine, starts the installed launcher under Xvfb as a
# new user with an empty home, and checks what an installation promises: the window
# "Ломарис" appears, the user's folder is seeded with the default settings, a leave picked
# as a new user picks one is counted in calendar days without the holidays, a setting
# changed in the options dialog lands in that folder and the installed default stays as it
# was. Removes the test user, and the package unless it was installed before. Needs root.
#   packaging/test-package.sh lomaris_VERSION_ARCH.deb SETTINGS_TOOL CLIPBOARD_READER
# SETTINGS_TOOL is the lomaris-settings of the same build, to read what was saved;
# CLIPBOARD_READER the test build's lomaris_clipboard_text, to read what the window copied.
set -euo pipefail

deb=$(readlink -f "${1:?the .deb to test}")
tool=$(readlink -f "${2:?the lomaris-settings tool of the same build}")
clipboard=$(readlink -f "${3:?the clipboard reader of the same build}")
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" = 0 ] || { echo "test-package: run as root (it installs a package and adds a user)" >&2; exit 1; }

fail() { echo "test-package: $*" >&2; exit 1; }

user=lomaris-test-$$
work=$(mktemp -d)
was_installed=no
dpkg-query -W -f='${Status}' lomaris 2>/dev/null | grep -q 'install ok installed' && was_installed=yes
cleanup() {
  pkill -u "$user" 2>/dev/null || true
  userdel --remove "$user" 2>/dev/null || true
  [ "$was_installed" = yes ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq lomaris >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
[ -x /usr/bin/lomaris ] || fail "no launcher on the PATH"
default=/usr/share/lomaris/calc.cfg
[ -f "$default" ] || fail "no default settings at $default"

useradd --create-home --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
folder=$home/.local/share/lomaris
[ ! -e "$folder" ] || fail "the new user's home is not empty"

# The user's part runs from a copy that the user may read, with the helpers it sources.
cp "$here/test-package-session.sh" "$work/session.sh"
cp "$here/../tests/x11_session.sh" "$work/x11_session.sh"
cp "$clipboard" "$work/clipboard-text"
chmod -R a+rX "$work"
runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/local/bin:/usr/bin:/bin \
  LANG=C.UTF-8 xvfb-run -a "$work/session.sh" "$default"

[ -f "$folder/calc.cfg" ] || fail "the user's folder has no calc.cfg"
[ "$(stat -c %U "$folder/calc.cfg")" = "$user" ] || fail "the user's calc.cfg is not the user's own"
"$tool" print "$default" | grep -qx 'weekday Saturday off' || fail "the default settings have Saturday off"
"$tool" print "$default" | grep -qx 'include-days-off yes' ||
  fail "the default settings do not count days off in a leave's length"
"$tool" print "$folder/calc.cfg" | grep -qx 'weekday Saturday working' ||
  fail "Saturday, unticked in the options dialog, is not a working day in $folder/calc.cfg"

# The planner of many leaves reads the same settings: the installation's defaults (Saturday
# off, days off counted), and, run in the user's folder, the user's own (Saturday now a
# working day, so the last working day before Monday 3 June 2024 is Saturday 1 June).
planned() {  # the plan's rows for the leaves of the table given first
  local table=$1
  shift
  printf 'first_day,days\n%s\n' "$table" | "$@" | tr -d '\r' | sed -n '2,$p'
}
holiday_note="В период отпуска попадает праздничный день."
[ "$(planned 2025-06-09,28 lomaris-plan --dir /usr/share/lomaris)" = \
  "2025-06-09,28,2025-07-07,2025-06-06,2025-07-08,$holiday_note," ] ||
  fail "lomaris-plan does not count the shipped example in calendar days"
[ "$(planned 2024-06-03,14 lomaris-plan --dir /usr/share/lomaris)" = \
  "2024-06-03,14,2024-06-17,2024-05-31,2024-06-18,$holiday_note," ] ||
  fail "lomaris-plan does not plan with the installation's default settings"
[ "$(planned 2024-06-03,14 runuser -u "$user" -- sh -c "cd '$folder' && exec lomaris-plan")" = \
  "2024-06-03,14,2024-06-17,2024-06-01,2024-06-18,$holiday_note," ] ||
  fail "lomaris-plan does not plan with the user's settings in $folder"

dpkg --verify lomaris || fail "files of the installed package changed"
echo "test-package: installed, seeded $folder, 28 days from 9 June 2025 end on 7 July," \
  "the change stayed in the user's folder, lomaris-plan plans with both"
