#!/usr/bin/env bash
# Runs a command under a virtual X server of its own, 1024 x 768 in true colour unless a
# screen is given (--screen 1280x1024x24). The server
# picks a free display itself and names it once it accepts connections, so that runs
# started at the same moment never meet on one display, as they can with xvfb-run. It keeps
# running between programs: a server that resets when its last client leaves turns away
# the next one for a moment.
# Usage: with_x_server.sh [--screen WIDTHxHEIGHTxDEPTH] <command> [arguments...]
set -euo pipefail

screen=1024x768x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi

command -v Xvfb >/dev/null || { echo "with_x_server: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
named=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$named" 2>"$named.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$named" "$named.log"' EXIT
deadline=$((SECONDS + 20))
until [ -s "$named" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    echo "with_x_server: the X server did not start: $(cat "$named.log")" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=:$(head -n 1 "$named")
export DISPLAY
"$@"
