#!/usr/bin/env bash
# Terminal bytes for the main menu's fade-in (64 steps of 10 ms) under tmux
# in 24-bit colour, from the frames of the trace, and for the same menu
# drawn whole. Target: one full-screen fade at most 150 KB.
# Usage: bench/terminal_fade.sh [PROGRAM] [COLOURS]   (COLOURS: 24bit, 256, 16)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
colours=${2:-24bit}
work=$(mktemp -d)
socket="glimmox-fade-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
  "cd $work; echo \$\$ > pid; exec $program --display=terminal --colors=$colours --trace=$work/trace /NS"
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.02; done
pid=$(cat "$work/pid")
sleep 1
tmux -L "$socket" send-keys n
sleep 4
tmux -L "$socket" resize-window -x 90 -y 28  # the menu drawn whole once more
sleep 0.5
tmux -L "$socket" send-keys Escape
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
# The menu fades in over the second run of 64 waits of 10 ms.
awk -v c="$colours" '
  $2 == "wait" && $3 == "10" { tens++ }
  $2 == "frame" && tens > 64 && tens < 128 { frames++; bytes += $3; if ($3 > most) most = $3 }
  $2 == "frame" && tens >= 128 && !full && $3 > 3000 { full = $3 }
  END {
    printf "terminal menu fade-in (%s): %d bytes in %d frames, at most %d a frame; the menu drawn whole: %d bytes\n", c, bytes, frames, most, full
  }' "$work/trace"
