#!/usr/bin/env bash
# Whole-process figures, side by side in one run under one Xvfb: the median time from start
# to the first window being mapped and the median peak memory, for lomaris and for a small
# dialog program from Debian (zenity --calendar).
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
runs=${2:-9}
probe="$build/bench/time_to_window"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A copy of the run folder, so that nothing of the build's own is touched.
cp -r "$build/run" "$work/run"

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

measure() {  # label, command...
  local label=$1 out="$work/$1.txt"
  shift
  "$probe" "$@" >/dev/null 2>&1  # warm the caches once
  for _ in $(seq "$runs"); do "$probe" "$@" >>"$out" 2>>"$work/stderr.txt"; done
  echo "$(cut -d' ' -f1 "$out" | median) $(cut -d' ' -f2 "$out" | median)"
}

cd "$work/run"
read -r lt lm < <(LANG=ru_RU.UTF-8 measure lomaris ./lomaris)
read -r zt zm < <(measure zenity zenity --calendar)
awk -v lt="$lt" -v zt="$zt" -v lm="$lm" -v zm="$zm" -v runs="$runs" 'BEGIN {
  printf "Whole process, median of %d runs:\n", runs
  printf "  start to window: lomaris %6.0f ms   zenity --calendar %6.0f ms   ratio %.2f\n", lt, zt, lt / zt
  printf "  peak memory:     lomaris %6.1f MiB  zenity --calendar %6.1f MiB  ratio %.2f\n", lm / 1024, zm / 1024, lm / zm
}'
