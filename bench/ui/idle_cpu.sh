#!/bin/sh
# Idle CPU of a program on this window layer: runs the gallery headless with
# its automation channel open, lets it settle, then reads the process's CPU
# time (user + system, from /proc/PID/stat) before and after SECONDS of
# doing nothing. With nothing to do the program sleeps until the next timer,
# touch or posted message, so the difference should be 0 (a clock tick or
# two at most).
#
#   bench/ui/idle_cpu.sh [GALLERY] [SECONDS]
#
# GALLERY defaults to the gallery of build/default, SECONDS to 10. Exits 1
# when the idle program used more than 2 clock ticks per 10 seconds. With
# IDLE_CPU_WINDOW=1 the gallery opens its SDL window instead (on $DISPLAY,
# e.g. an Xvfb server) to measure the SDL display's wait as well.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
gallery=${1:-"$here/../../build/default/tools/gallery/gallery"}
seconds=${2:-10}
settle=2

if [ ! -x "$gallery" ]; then
  echo "no gallery program at $gallery (build the 'gallery' target, or name it)" >&2
  exit 2
fi

socket=$(mktemp -u /tmp/idle_cpu.XXXXXX.sock)
if [ "${IDLE_CPU_WINDOW:-0}" = 1 ]; then
  "$gallery" --automation "$socket" >/dev/null 2>&1 &
else
  "$gallery" --headless --automation "$socket" >/dev/null 2>&1 &
fi
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$socket"' EXIT INT TERM

# utime + stime of the process, in clock ticks. The name field may hold
# spaces, so the fields are counted after its closing parenthesis.
cpu_ticks() {
  stat=$(cat "/proc/$pid/stat")
  rest=${stat##*) }
  # rest starts at field 3 (state): utime and stime are fields 14 and 15.
  set -- $rest
  shift 11
  echo $(($1 + $2))
}

sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the gallery ended during start-up" >&2
  exit 2
fi
start=$(cpu_ticks)
sleep "$seconds"
end=$(cpu_ticks)

hz=$(getconf CLK_TCK)
used=$((end - start))
echo "gallery idle for ${seconds} s: ${used} clock ticks of CPU ($((used * 1000 / hz)) ms;" \
  "start-up took ${start} ticks)"
limit=$(((seconds + 9) / 10 * 2))
if [ "$used" -gt "$limit" ]; then
  echo "an idle program should use no measurable CPU (limit ${limit} ticks)" >&2
  exit 1
fi
