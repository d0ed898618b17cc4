#!/usr/bin/env bash
# CPU of the gallery viewer's polling loop while no key comes, in the
# terminal (under tmux) and the window (under Xvfb). Target: under 1% of a core.
# Usage: bench/viewer_idle.sh [PROGRAM] [SECONDS]
set -euo pipefail
program=$(realpath "${1:-$(dirname "$0")/../build/glimmox}")
seconds=${2:-5}
keys="--keys=n,Enter,Down,Enter"  # the member list
socket="glimmox-viewer-$$"
work=$(mktemp -d)
xvfb=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
measure() {
  local pid=$1 before after
  before=$(cpu_ns "$pid"); sleep "$seconds"; after=$(cpu_ns "$pid")
  awk -v d=$((after - before)) -v s="$seconds" 'BEGIN { printf "%.3f%% of a core", d / (s * 1e9) * 100 }'
}
find_pid() { for _ in $(seq 50); do pgrep -f "$1" | tail -1 && return; sleep 0.1; done; }

tmux -L "$socket" new-session -d -x 100 -y 30 "$program --display=terminal $keys"
sleep 6
pid=$(find_pid "display=terminal $keys")
echo "terminal, gallery viewer idle: $(measure "$pid")"

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -1 "$work/display")" "$program" --display=window $keys >/dev/null 2>&1 &
window=$!
sleep 6
echo "window, gallery viewer idle: $(measure "$window")"
kill "$window" 2>/dev/null || true
