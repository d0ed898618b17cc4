#!/usr/bin/env bash
# Key to screen in the terminal, under tmux: from a key sent to the pane to
# the first bytes of the frame that shows its effect, over PRESSES presses
# (default 50) in the reader and in the gallery viewer. Target: one display
# frame, 17 ms at 60 Hz. tmux's own delivery is inside the figure.
# Usage: bench/terminal_keys.sh [PROGRAM]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
presses=${PRESSES:-50}
work=$(mktemp -d)
socket="glimmox-keys-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
cc -O2 -o "$work/stamp" "$here/terminal_stamp.c"

lines() { wc -l < "$work/log"; }
# Waits until the pane's program has written nothing for $1 seconds.
quiet() {
  local n
  while :; do n=$(lines); sleep "$1"; [ "$(lines)" = "$n" ] && return; done
}
stats() { sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms, 90%% %.1f ms, worst %.1f ms (%d presses)", v[int((NR + 1) / 2)], v[int(NR * 0.9 + 0.5)], v[NR], NR }'; }

measure() {  # name, keys to reach the screen
  socket="glimmox-keys-$$-${1// /-}"
  tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "exec env COLORTERM=truecolor $program --display=terminal --keys=$2 /NS"
  : > "$work/log"
  tmux -L "$socket" pipe-pane -O "exec $work/stamp > $work/log"
  sleep 1; quiet 1.5
  tmux -L "$socket" send-keys Down Down Down; quiet 0.5
  : > "$work/times"
  for i in $(seq "$presses"); do
    key=Down; [ $((i % 2)) = 0 ] && key=Up
    before=$(lines)
    t0=$(date +%s%N)
    tmux -L "$socket" send-keys "$key"
    while [ "$(lines)" = "$before" ]; do sleep 0.001; done
    t1=$(sed -n "$((before + 1))p" "$work/log" | cut -d' ' -f1)
    echo "$(( (t1 - t0) / 1000 ))" | awk '{ printf "%.3f\n", $1 / 1000 }' >> "$work/times"
    quiet 0.1
  done
  echo "terminal key to screen, $1: $(stats < "$work/times")"; echo
  tmux -L "$socket" kill-server 2>/dev/null || true
}

measure "reader" "n,Down,Enter,Enter"
measure "gallery viewer" "n,Enter,Down,Enter"
