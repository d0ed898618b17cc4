#!/usr/bin/env bash
# What asking the terminal costs and what it brings, in real terminals under
# Xvfb (as a new user starts them: TERM as the terminal sets it, no
# COLORTERM):
#   start to first frame in xterm: the program as it is against BEFORE (a
#   program that asks nothing; by default this one with --colors=24bit,
#   which asks nothing either), runs interleaved      target: <= 5 ms added
#   a table of terminals: the colours chosen and the contrast of the main
#   menu's highlight against the other entries, read off a screenshot
#   (import) of the terminal's window                 target: >= 2.0
# Terminals that are not installed are left out (xterm, urxvt, kitty, st;
# foot under a headless weston; tmux and screen inside xterm; TERM=linux as
# the console's VGA palette shows the colours chosen).
# Usage: bench/terminal_queries.sh [PROGRAM [BEFORE]]   (RUNS=n start-ups)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
before=${2:-}
runs=${RUNS:-15}
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for tool in Xvfb xterm import convert xdotool; do
  command -v "$tool" >/dev/null || { echo "bench/terminal_queries.sh needs $tool" >&2; exit 1; }
done

cc -shared -fPIC -O2 -o "$work/shim.so" "$here/first_frame_shim.c" -ldl
Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY LANG=C.UTF-8
font='-misc-fixed-medium-r-normal--13-*-*-*-c-70-iso10646-1'

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

# One start in xterm: nanoseconds from the shell's exec to the first frame.
start_once() {
  rm -f "$work/t0" "$work/first"
  xterm -geometry 80x25+0+0 -fn "$font" -e sh -c \
    "date +%s%N > $work/t0; GLIMMOX_FIRST_FRAME_FILE=$work/first LD_PRELOAD=$work/shim.so exec env -u COLORTERM TERM=xterm $* --display=terminal /NS" &
  local term=$!
  for _ in $(seq 400); do [ -s "$work/first" ] && break; sleep 0.01; done
  kill "$term" 2>/dev/null || true
  wait "$term" 2>/dev/null || true
  [ -s "$work/first" ] && echo $(($(cat "$work/first") - $(cat "$work/t0")))
}

if [ -n "$before" ]; then before_cmd=$(realpath "$before"); else before_cmd="$program --colors=24bit"; fi
: >"$work/before"
: >"$work/after"
for _ in $(seq "$runs"); do
  start_once "$before_cmd" >>"$work/before"
  start_once "$program" >>"$work/after"
done
b=$(median <"$work/before")
a=$(median <"$work/after")
awk -v b="$b" -v a="$a" -v n="$runs" 'BEGIN {
  printf "xterm: start to first frame, median of %d: before %.2f ms, after %.2f ms, added %.2f ms\n", n, b / 1e6, a / 1e6, (a - b) / 1e6 }'

# The WCAG contrast ratio of two colours given as hex RRGGBB.
contrast() {
  python3 -c 'import sys
def lum(h):
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
a, b = sorted((lum(sys.argv[1]), lum(sys.argv[2])))
print("%.2f" % ((b + 0.05) / (a + 0.05)))' "$1" "$2"
}

# The ink of the cells (column, row, length; 0-based) in a screenshot of a
# terminal of 80 x 25 cells: its brightest colour (the paper is black, and
# an outline font's edges are shades between).
ink() {
  local shot=$1 column=$2 row=$3 length=$4 width height cw ch ox oy
  read -r width height < <(identify -format '%w %h' "$shot")
  cw=$((width / 80)) ch=$((height / 25))
  ox=$(((width - 80 * cw) / 2)) oy=$(((height - 25 * ch) / 2))
  convert "$shot" -crop "$((length * cw))x${ch}+$((ox + column * cw))+$((oy + row * ch))" +repage \
    -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | tr -d '#' |
    while read -r h; do echo "$((16#${h:0:2} + 16#${h:2:2} + 16#${h:4:2})) $h"; done | sort -n | tail -1 | cut -d' ' -f2
}

# The main menu's place, from a headless run.
"$program" --display=headless --keys=n --dump="$work/menu.json" /NS
place() { python3 -c "import json,sys; t=json.load(open('$work/menu.json'))['text']
for r,l in enumerate(t):
  if '$1' in l: print(l.index('$1'), r, len('$1')); sys.exit()"; }
read -r lit_c lit_r lit_n < <(place introduction)
read -r plain_c plain_r plain_n < <(place articles)

# One terminal: the window's class to find it by, the program's
# environment, the terminal's command line with @ for the program's.
measure() {
  local name=$1 class=$2 environment=$3 command=$4
  rm -f "$work/t.txt" "$work/shot.png" "$work/pid"
  local run="cd $work; sleep 1; echo \$\$ > pid; exec env -u COLORTERM $environment $program --display=terminal --keys=n --trace=t.txt /NS"
  sh -c "${command//@/$run}" >/dev/null 2>&1 &
  local term=$! window=""
  for _ in $(seq 100); do
    window=$( (xdotool search --onlyvisible --class "$class" || xdotool search --onlyvisible --classname "$class") 2>/dev/null | tail -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 6  # the terminal up, the intro, the question answered, the menu faded in and glowing
  [ -n "$window" ] && timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null || true
  [ -s "$work/pid" ] && kill -TERM "$(cat "$work/pid")" 2>/dev/null
  for _ in $(seq 50); do [ -s "$work/t.txt" ] && break; sleep 0.1; done
  kill "$term" 2>/dev/null || true
  wait "$term" 2>/dev/null || true
  local depth lit plain
  depth=$(grep -o 'colours [0-9a-z]*$' "$work/t.txt" 2>/dev/null | head -1 | cut -d' ' -f2 || true)
  if [ -s "$work/shot.png" ]; then
    lit=$(ink "$work/shot.png" "$lit_c" "$lit_r" "$lit_n")
    plain=$(ink "$work/shot.png" "$plain_c" "$plain_r" "$plain_n")
    printf '| %s | %s | %s on %s | %s |\n' "$name" "${depth:--}" "$lit" "$plain" "$(contrast "$lit" "$plain")"
  else
    printf '| %s | %s | no screenshot | - |\n' "$name" "${depth:--}"
  fi
}

set +e  # a terminal that fails leaves its row empty, not the table
echo
echo "| terminal | colours chosen | highlight on plain (screenshot) | contrast |"
echo "|---|---|---|---|"
measure xterm BenchXterm TERM=xterm "xterm -class BenchXterm -geometry 80x25+0+0 -b 0 -fn '$font' -e sh -c '@'"
command -v urxvt >/dev/null &&
  measure rxvt-unicode BenchUrxvt "" "urxvt -name BenchUrxvt -geometry 80x25+0+0 -b 0 -fn 'xft:DejaVu Sans Mono:pixelsize=13' -e sh -c '@'"
command -v kitty >/dev/null &&
  measure kitty BenchKitty "" "kitty --class BenchKitty -o initial_window_width=80c -o initial_window_height=25c -o window_padding_width=0 -o remember_window_size=no sh -c '@'"
command -v st >/dev/null &&
  measure st BenchSt "" "st -c BenchSt -g 80x25+0+0 -e sh -c '@'"
command -v tmux >/dev/null &&
  measure "tmux (in xterm)" BenchTmux "" "xterm -class BenchTmux -geometry 80x25+0+0 -b 0 -fn '$font' -e tmux -L bench$$ -f /dev/null new-session '@'"
command -v screen >/dev/null &&
  measure "screen (in xterm)" BenchScreen "" "xterm -class BenchScreen -geometry 80x25+0+0 -b 0 -fn '$font' -e screen -S bench$$ sh -c '@'"
# The console itself cannot run here: the program under TERM=linux in tmux
# (which answers DA1 only, as the console does), its two entries' colours
# as the console's VGA palette shows them.
vga=(000000 aa0000 00aa00 aa5500 0000aa aa00aa 00aaaa aaaaaa 555555 ff5555 55ff55 ffff55 5555ff ff55ff 55ffff ffffff)
sgr_of() { grep -o "\[[0-9;]*m *$1" "$work/pane" | head -1 | grep -o '[0-9]*m' | tr -d m; }
if command -v tmux >/dev/null; then
  rm -f "$work/t.txt" "$work/pid"
  tmux -L bench$$ -f /dev/null new-session -d -x 80 -y 25 \
    "cd $work; echo \$\$ > pid; exec env -u COLORTERM TERM=linux $program --display=terminal --keys=n --trace=t.txt /NS"
  sleep 5
  tmux -L bench$$ capture-pane -e -p >"$work/pane"
  kill -TERM "$(cat "$work/pid")" 2>/dev/null || true
  for _ in $(seq 50); do [ -s "$work/t.txt" ] && break; sleep 0.1; done
  tmux -L bench$$ kill-server 2>/dev/null || true
  l=$(sgr_of introduction) p=$(sgr_of articles)
  code() { [ "$1" -ge 90 ] && echo $(($1 - 90 + 8)) || echo $(($1 - 30)); }
  lit=${vga[$(code "$l")]} plain=${vga[$(code "$p")]}
  printf '| linux console (TERM=linux, in tmux) | %s | %s on %s (SGR %s on %s) | %s |\n' \
    "$(grep -o 'colours [0-9a-z]*$' "$work/t.txt" | cut -d' ' -f2)" "$lit" "$plain" "$l" "$p" "$(contrast "$lit" "$plain")"
fi
