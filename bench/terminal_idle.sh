#!/usr/bin/env bash
# The terminal while nothing happens, under tmux: CPU of the gallery
# viewer's polling loop and of the main menu, and the bytes written
# meanwhile. Targets: the viewer at most 0.1% of a core; 0 bytes.
# Usage: bench/terminal_idle.sh [PROGRAM] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
seconds=${2:-10}
work=$(mktemp -d)
cleanup() { for s in "$work"/socket-*; do [ -e "$s" ] && tmux -L "$(basename "$s")" kill-server 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

# CPU time of a process and its threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }

measure() {  # name, keys to reach the screen
  local socket="socket-$$-${1// /-}" pid before after bytes0 bytes1
  touch "$work/$socket"
  tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "echo \$\$ > $work/pid; exec env COLORTERM=truecolor $program --display=terminal --keys=$2 /NS"
  tmux -L "$socket" pipe-pane -O "cat > $work/bytes"
  sleep 6
  pid=$(cat "$work/pid")
  bytes0=$(stat -c %s "$work/bytes"); before=$(cpu_ns "$pid")
  sleep "$seconds"
  after=$(cpu_ns "$pid"); bytes1=$(stat -c %s "$work/bytes")
  awk -v d=$((after - before)) -v s="$seconds" -v n="$1" -v b=$((bytes1 - bytes0)) \
    'BEGIN { printf "terminal idle, %s: %.3f%% of a core, %d bytes written (%d s)\n", n, d / (s * 1e9) * 100, b, s }'
  tmux -L "$socket" kill-server 2>/dev/null || true
}

measure "gallery viewer" "n,Enter,Down,Enter"
measure "main menu" "n"
