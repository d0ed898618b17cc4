#!/usr/bin/env bash
# The presenters measured as a person meets them: the window under Xvfb and
# the terminal under tmux, each on its own server.
#   start to first frame (window, terminal)      target: window under 60 ms
#   peak memory (window)                         target: under 35 MB
#   CPU while idle in the main menu              target: under 0.5% of a core
#   a fade of 64 x 5 ms                          target: 320 ms within 1%
#   terminal bytes: unchanged screen; per frame of a fade against a full frame
# Usage: bench/presenters_bench.sh [PROGRAM]   (RUNS=n for the start-up runs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
runs=${RUNS:-10}
work=$(mktemp -d)
socket="glimmox-bench-$$"
xvfb=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$work/shim.so" "$here/first_frame_shim.c" -ldl

Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY

# CPU time of a process and its threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }

# Percent of one core a process uses over seconds.
idle_cpu() {
  local pid=$1 seconds=$2 before after
  before=$(cpu_ns "$pid"); sleep "$seconds"; after=$(cpu_ns "$pid")
  awk -v d=$((after - before)) -v s="$seconds" 'BEGIN { printf "%.3f", d / (s * 1e9) * 100 }'
}

# "a b c" -> "min median max" of the numbers.
stats() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "best %s, median %s, worst %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

# The durations (ms) of the fades of 64 steps of 5 ms in a trace: from the
# first level's palette write to the end of the 64th wait.
fades() {
  awk '
    { t[NR] = $1; kind[NR] = $2; arg[NR] = $3 }
    END {
      for (i = 1; i <= NR; i++) {
        if (kind[i] == "wait" && arg[i] == "5" && (i < 3 || !(kind[i-2] == "wait" && arg[i-2] == "5"))) {
          n = 0
          for (j = i; j <= NR && n < 64; j++) if (kind[j] == "wait") { if (arg[j] != "5") break; n++; last = j }
          if (n == 64) {
            start = i - 1; while (start > 1 && kind[start] != "dac") start--
            end = last + 1; while (end < NR && kind[end] == "frame") end++
            printf "%d ", t[end] - t[start]
          }
        }
      }
    }' "$1"
}

echo "program: $program"

# --- Window ------------------------------------------------------------------
starts=""
for _ in $(seq "$runs"); do
  rm -f "$work/first"
  t0=$(date +%s%N)
  GLIMMOX_FIRST_FRAME_FILE="$work/first" LD_PRELOAD="$work/shim.so" "$program" --display=window >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 500); do [ -s "$work/first" ] && break; sleep 0.005; done
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  [ -s "$work/first" ] && starts+="$(( ($(cat "$work/first") - t0) / 1000000 )) "
  sleep 0.3  # each start from a quiet server
done
echo "window: start to first frame sent (ms; bench/run-all reads the pixels back): $(echo "$starts" | stats)"

rss=$( { /usr/bin/time -f %M "$program" --display=window --keys=n,Esc --trace="$work/window.trace" /NS >/dev/null; } 2>&1 | tail -1)
echo "window: peak memory $((rss / 1024)) MB ($rss kB), run n, Esc"
echo "window: fades of 64 x 5 ms (ms): $(fades "$work/window.trace")"

"$program" --display=window --keys=n /NS >/dev/null 2>&1 &
pid=$!
sleep 5
echo "window: idle in the main menu: $(idle_cpu "$pid" 10)% of a core (10 s)"
kill "$pid"; wait "$pid" 2>/dev/null || true

# --- Terminal ----------------------------------------------------------------
run_in_tmux() {
  tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "cd $work; echo \$\$ > pid; exec env COLORTERM=truecolor $program --display=terminal $*"
  for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.02; done
}

starts=""
for _ in $(seq "$runs"); do
  rm -f "$work/first" "$work/pid"
  t0=$(date +%s%N)
  tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "GLIMMOX_FIRST_FRAME_FILE=$work/first LD_PRELOAD=$work/shim.so exec env COLORTERM=truecolor $program --display=terminal"
  for _ in $(seq 500); do [ -s "$work/first" ] && break; sleep 0.005; done
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -s "$work/first" ] && starts+="$(( ($(cat "$work/first") - t0) / 1000000 )) "
done
echo "terminal: start to first frame (ms, tmux's own start included): $(echo "$starts" | stats)"

rm -f "$work/pid"
run_in_tmux "--trace=$work/terminal.trace /NS"
pid=$(cat "$work/pid")
tmux -L "$socket" pipe-pane -O "cat > $work/bytes"
tmux -L "$socket" send-keys n
sleep 5
before=$(stat -c %s "$work/bytes")
cpu=$(idle_cpu "$pid" 10)
after=$(stat -c %s "$work/bytes")
echo "terminal: idle in the main menu: $cpu% of a core, $((after - before)) bytes written (10 s)"
# A full redraw of the same screen, for the fade's measure.
tmux -L "$socket" resize-window -x 90 -y 28
sleep 0.3
tmux -L "$socket" send-keys Escape
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
trace="$work/terminal.trace"
echo "terminal: fades of 64 x 5 ms (ms): $(fades "$trace")"
# The main menu fades in over the second run of 64 waits of 10 ms; the
# resize redraws it whole before Esc is pressed.
awk '
  $2 == "wait" && $3 == "10" { tens++ }
  $2 == "frame" && tens > 64 && tens < 128 { frames++; bytes += $3; if ($3 > most) most = $3 }
  $2 == "key" && tens >= 128 { pressed = 1 }
  $2 == "frame" && tens >= 128 && !pressed && !full { full = $3 }
  END {
    printf "terminal: menu fade-in: %d frames, %d bytes, at most %d a frame; a full frame of the menu: %d bytes\n", frames, bytes, most, full
  }' "$trace"
