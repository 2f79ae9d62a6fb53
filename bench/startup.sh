#!/usr/bin/env bash
# Whole-process figures, side by side in one run under one Xvfb: for lomaris, for a bare
# toolkit dialog of its size (bench/bare_dialog.cpp, the floor a program of this toolkit
# starts from) and for a small dialog program from Debian (zenity --calendar), the medians
# of the time from start to the first window being mapped, of the processor time used by
# then, and of the peak memory. The programs take turns run by run, so that a machine
# that is busy for a while weighs on all of them alike.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
runs=${2:-15}
probe="$build/bench/time_to_window"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Every program speaks Russian, as lomaris's users do.
export LANG=ru_RU.UTF-8

# A copy of the run folder, so that nothing of the build's own is touched.
cp -r "$build/run" "$work/run"
cd "$work/run"

names=(lomaris bare zenity)
measure() {  # name
  case $1 in
    lomaris) "$probe" ./lomaris ;;
    bare) "$probe" "$build/bench/bare_dialog" ;;
    zenity) "$probe" zenity --calendar ;;
  esac
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

for name in "${names[@]}"; do measure "$name" >/dev/null 2>&1; done  # warm the caches once
# Each run starts with the next program, so that each follows each as often.
for run in $(seq 0 $((runs - 1))); do
  for step in "${!names[@]}"; do
    name=${names[$(((run + step) % ${#names[@]}))]}
    measure "$name" >>"$work/$name.txt" 2>>"$work/stderr.txt"
  done
done

figures() {  # name: time, memory, processor time
  local file="$work/$1.txt"
  echo "$(cut -d' ' -f1 "$file" | median) $(cut -d' ' -f2 "$file" | median) $(cut -d' ' -f3 "$file" | median)"
}
read -r lt lm lc < <(figures lomaris)
read -r bt bm bc < <(figures bare)
read -r zt zm zc < <(figures zenity)
awk -v runs="$runs" -v lt="$lt" -v lm="$lm" -v lc="$lc" -v bt="$bt" -v bm="$bm" -v bc="$bc" \
    -v zt="$zt" -v zm="$zm" -v zc="$zc" 'BEGIN {
  printf "Whole process, median of %d runs:\n", runs
  printf "                        start to window   processor time   peak memory\n"
  printf "  lomaris                    %6.0f ms        %6.0f ms     %6.1f MiB\n", lt, lc, lm / 1024
  printf "  bare toolkit dialog        %6.0f ms        %6.0f ms     %6.1f MiB\n", bt, bc, bm / 1024
  printf "  zenity --calendar          %6.0f ms        %6.0f ms     %6.1f MiB\n", zt, zc, zm / 1024
  printf "  lomaris / bare dialog      %6.2f           %6.2f        %6.2f\n", lt / bt, lc / bc, lm / bm
}'
