# shellcheck shell=bash disable=SC2154
# Helpers for the scripts that drive the real program under a virtual X server; sourced,
# not run. The sourcing script sets `log_tag` (the word its messages start with) and keeps
# the program's process id in `pid`; scripts that read the clipboard set `clipboard`.
#
# The program's windows are told apart by their titles, which are Cyrillic: xdotool cannot
# match those itself, so each visible window of the program is asked for its UTF-8 name.

fail() { echo "$log_tag: $*" >&2; exit 1; }

# Stops unless these tools are installed and a display is set.
require_x11_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
  done
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY; run under a virtual X server (tests/with_x_server.sh)"
}

# A scratch folder in `work`, removed on exit together with the program if it still runs.
make_work_folder() {
  work=$(mktemp -d)
  pid=
  trap 'cleanup_work_folder' EXIT
}
cleanup_work_folder() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

# Starts the program `executable` in `folder`, in the Russian locale the program speaks, with
# any further VARIABLE=value settings given; the tools here keep the locale they were given,
# since this machine need not have the Russian one installed.
start_program() {
  local folder=$1 executable=$2
  shift 2
  (cd "$folder" && exec env -u LC_ALL LANG=ru_RU.UTF-8 "$@" "$executable") &
  pid=$!
}

# The ids of the program's visible windows, one a line.
program_windows() { xdotool search --onlyvisible --classname '^lomaris$' 2>/dev/null; }

# The visible window of the program titled exactly so; fails quietly when there is none.
find_window() {
  local w
  for w in $(program_windows); do
    if [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

window_shown() { find_window "$1" >/dev/null; }

# The visible window of the program titled exactly so; polls for at most 60 seconds, since a
# busy machine answers late.
wait_for_window() {
  local title=$1 deadline=$((SECONDS + 60)) w
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$title\" appeared"
    if w=$(find_window "$title"); then
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$title\" within 60 s"
}

# Waits at most 60 seconds for the program's window titled so to close.
wait_until_gone() {
  local deadline=$((SECONDS + 60))
  while [ -n "$(find_window "$1")" ]; do
    [ $SECONDS -lt $deadline ] || fail "\"$1\" did not close"
    sleep 0.1
  done
}

# The whole text of the control with the keyboard focus, through the clipboard, read with
# the program named by `clipboard`; waits at most 60 seconds until the clipboard holds
# something other than the text given.
copy_focused() {
  local previous=${1:-} deadline=$((SECONDS + 60)) text=
  xdotool key --clearmodifiers ctrl+a ctrl+c
  while [ $SECONDS -lt $deadline ]; do
    text=$("$clipboard" 2>/dev/null || true)
    if [ -n "$text" ] && [ "$text" != "$previous" ]; then
      printf '%s' "$text"
      return 0
    fi
    sleep 0.1
  done
  fail "nothing new on the clipboard; it holds: '$text'"
}

# The whole screen, or the one window given, as an image file.
screenshot() { import -window "${2:-root}" "$1"; }

# The number of pixels in which two pictures of the same size differ.
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) } END { if (NR == 0) print 0 }'
}

# A text cursor blinks, so two pictures of a still window with a text box in focus differ by
# the cursor's few pixels (more at a scale); a difference this small is no change.
blinking_cursor_pixels=100

# Takes pictures of the screen, or of the one window given as $3, until one differs from
# the picture `before` by more than a blinking cursor and the next one is the same as it:
# the program has answered what was typed and finished painting. The last picture is left
# in `out`. A busy machine answers late, so only the time limit is long: 60 seconds.
wait_for_repaint() {
  local before=$1 out=$2 window=${3:-root} deadline=$((SECONDS + 60)) previous
  previous=$(mktemp --suffix=.png)
  cp "$before" "$previous"
  while [ $SECONDS -lt $deadline ]; do
    screenshot "$out" "$window"
    if [ "$(differing_pixels "$before" "$out")" -gt $blinking_cursor_pixels ] &&
       [ "$(differing_pixels "$previous" "$out")" -le $blinking_cursor_pixels ]; then
      rm -f "$previous"
      return 0
    fi
    cp "$out" "$previous"
    sleep 0.1
  done
  rm -f "$previous"
  fail "${4:-the window did not change after typing}"
}

# Takes pictures of the screen, or of the one window given as $2, until two in a row are the
# same but for a blinking cursor, and leaves the last in `out`: a window that has just
# appeared has painted itself. At most 60 seconds.
wait_for_still_picture() {
  local out=$1 window=${2:-root} deadline=$((SECONDS + 60)) previous
  previous=$(mktemp --suffix=.png)
  screenshot "$previous" "$window"
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.1
    screenshot "$out" "$window"
    if [ "$(differing_pixels "$previous" "$out")" -le $blinking_cursor_pixels ]; then
      rm -f "$previous"
      return 0
    fi
    cp "$out" "$previous"
  done
  rm -f "$previous"
  fail "the picture of ${2:-the screen} did not settle"
}

# Waits at most 60 seconds for the program to end, which it must do with status 0.
wait_for_exit() {
  local deadline=$((SECONDS + 60)) status
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end after its window was closed"
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "the program ended with $status"
}

# A window manager (openbox) on the display, so that windows get real frames; it is ended
# with the scratch folder. Waits at most 60 seconds for it to take over.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is missing (scripts/setup installs it)"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  window_manager=$!
  trap 'kill "$window_manager" 2>/dev/null || true; cleanup_work_folder' EXIT
  local deadline=$((SECONDS + 60))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    [ $SECONDS -lt $deadline ] || fail "the window manager did not start: $(cat "$work/openbox.log")"
    sleep 0.1
  done
}

# The window's frame on the screen as "left top width height": the window itself and the
# frame the window manager drew around it (_NET_FRAME_EXTENTS: left, right, top, bottom).
frame_geometry() {
  local info x y width height left=0 right=0 top=0 bottom=0 extents
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  [ -n "$extents" ] && read -r left right top bottom <<<"$extents"
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# The visible window of the program that is none of the windows given: the date picker,
# which has no title to find it by. Polls for at most 60 seconds.
wait_for_another_window() {
  local deadline=$((SECONDS + 60)) w known
  while [ $SECONDS -lt $deadline ]; do
    for w in $(program_windows); do
      for known in "$@"; do [ "$w" = "$known" ] && continue 2; done
      echo "$w"
      return 0
    done
    sleep 0.1
  done
  fail "no new window within 60 s"
}

# A visible pop-up of the program (a window the window manager does not frame: a menu, a
# drop-down, a help pop-up, a completion list), if there is one now.
visible_popup() {
  local w
  for w in $(program_windows); do
    if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# A visible pop-up of the program; polls for at most 60 seconds.
wait_for_popup() {
  local deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    visible_popup && return 0
    sleep 0.1
  done
  fail "no pop-up within 60 s"
}

# Waits at most 60 seconds for the window to be hidden; `$2` names it in the message.
wait_until_hidden() {
  local deadline=$((SECONDS + 60))
  while xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; do
    [ $SECONDS -lt $deadline ] || fail "$2 did not close"
    sleep 0.1
  done
}
