#!/usr/bin/env bash
# The window's CPU for a whole run of fades (--keys=n,Esc /NS: the start's
# fade-out, the question, the intro, the menu's fade-in, the exit), side by
# side with the same run headless and, as the yardstick a loaded machine
# moves alike, the program's own --export (CPU-bound), measured in turn.
# A drawn step's CPU is the run's less a still screen's (the music
# question left standing as long), divided by the frames the run's trace
# drew; the X server's CPU the same way. Prints "figure|glimmox|peer" lines
# for run-all. Under run-all's Xvfb when XVFB_PID and DISPLAY are set, else
# on one of its own.
# Usage: bench/window_fade.sh [PROGRAM]   (ROUNDS=n, default 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
rounds=${ROUNDS:-5}
work=$(mktemp -d)
own=""
cleanup() {
  [ -n "$own" ] && kill "$own" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/cpu_run" "$here/cpu_run.c"
xvfb=${XVFB_PID:-}
if [ -z "$xvfb" ]; then
  Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  own=$! xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
fi
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

: > "$work/fade"
for _ in $(seq "$rounds"); do
  read -r wall cpu server <<< "$("$work/cpu_run" -x "$xvfb" -- "$program" --display=window --keys=n,Esc /NS)"
  rm -rf "$work/export"
  read -r _ export _ <<< "$("$work/cpu_run" -- "$program" --export="$work/export")"
  read -r _ headless _ <<< "$("$work/cpu_run" -- "$program" --display=headless --keys=n,Esc /NS)"
  read -r _ still stillServer <<< "$("$work/cpu_run" -x "$xvfb" -k "$wall" -- "$program" --display=window /NS)"
  echo "$wall $cpu $server $export $headless $still $stillServer" >> "$work/fade"
done
"$program" --display=window --keys=n,Esc --trace="$work/fade.trace" /NS >/dev/null 2>&1 || true
drawn=$(grep -c ' frame' "$work/fade.trace" || true)
steps=$(awk '$2 == "dac" { t[$1] = 1 } END { print length(t) }' "$work/fade.trace")
fade() { awk -v c="$1" '{ print $c }' "$work/fade" | median; }
per_step() {  # run still -> ms a drawn step
  awk -v r="$1" -v s="$2" -v n="$drawn" 'BEGIN { if (n > 0) printf "%.2f", (r - s) / n * 1e3; else print "-" }'
}
echo "window: CPU of the run n, Esc (s, median of $rounds; peer: --export's CPU)|$(fade 2)|$(fade 4)"
echo "headless: CPU of the same run (s; peer: --export's CPU)|$(fade 5)|$(fade 4)"
echo "window: CPU a drawn step ($drawn frames drawn for $steps palette steps; ms)|$(per_step "$(fade 2)" "$(fade 6)")|-"
echo "X server: CPU for the window's run (s) / a drawn step (ms)|$(fade 3) / $(per_step "$(fade 3)" "$(fade 7)")|-"
