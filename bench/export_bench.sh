#!/usr/bin/env bash
# --export's gallery pictures against ansilove, like for like, side by side
# in one run:
#   CPU per gallery screen: our PNG step (read the .bin's cells, draw,
#   encode: build/bench/export_png_bench) against ansilove on the same .bin
#   minus ansilove on a one-row .bin of the same type (its start-up, font
#   and file handling), and the ratio
#   PNG bytes of each screen, ours against ansilove's
#   the whole export (music included): wall and CPU seconds
# Usage: bench/export_bench.sh [PROGRAM]   (RUNS=n rounds, median; LOOPS=n
# ansilove processes a file a round, to rise above the clock's 10 ms step)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
png_bench=$(dirname "$program")/bench/export_png_bench
runs=${RUNS:-5}
loops=${LOOPS:-20}
command -v ansilove >/dev/null || { echo "export_bench: ansilove is not installed (scripts/bootstrap)"; exit 1; }
[ -x "$png_bench" ] || { echo "export_bench: $png_bench is not built (Google Benchmark, scripts/bootstrap)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# cpu COMMAND...: user + system seconds of the command and its children
cpu() { /usr/bin/time -f "%U %S" -o "$work/t" "$@" >/dev/null && awk '{ print $1 + $2 }' "$work/t"; }
ansilove_loop() {  # file -> CPU seconds of $loops ansilove processes on it
  cpu bash -c 'for _ in $(seq "$2"); do ansilove -q -S "$1" -o "$3"; done' _ "$1" "$loops" "$work/loop.png"
}

"$program" --export="$work/out" >/dev/null
bins=("$work/out/art/"*.bin)
screens=${#bins[@]}
# One row of the first screen with its SAUCE, the record's size field set
# to the one row: the same type and path through ansilove, no picture.
size=$(stat -c %s "${bins[0]}")
{ head -c 160 "${bins[0]}"; tail -c 129 "${bins[0]}"; } >"$work/one-row.bin"
printf '\xa0\x00\x00\x00' | dd of="$work/one-row.bin" bs=1 seek=$((160 + 1 + 90)) conv=notrunc status=none
[ "$size" -gt 289 ]

# Each round: our step on every screen, then ansilove on every screen and
# on the one-row file, so that both see the same load.
for _ in $(seq "$runs"); do
  "$png_bench" "$loops" "${bins[@]}" | awk '{ s += $2 } END { print s }' >>"$work/ours"
  total=0
  for bin in "${bins[@]}"; do
    full=$(ansilove_loop "$bin")
    empty=$(ansilove_loop "$work/one-row.bin")
    total=$(awk -v a="$total" -v f="$full" -v e="$empty" -v n="$loops" 'BEGIN { print a + (f - e) / n }')
  done
  echo "$total" >>"$work/theirs"
  rm -rf "$work/again"
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$program" --export="$work/again" >/dev/null
  awk '{ print $1 }' "$work/time" >>"$work/export_wall"
  awk '{ print $2 + $3 }' "$work/time" >>"$work/export_cpu"
done
ours=$(median <"$work/ours" | awk -v n="$screens" '{ printf "%.5f", $1 / n }')
theirs=$(median <"$work/theirs" | awk -v n="$screens" '{ printf "%.5f", $1 / n }')

echo "CPU per gallery screen ($screens screens, median of $runs rounds of $loops): glimmox PNG step $ours s, ansilove $theirs s (less its one-row run)"
echo "ratio: glimmox $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')x as fast per screen (goal: above 1)"
larger=0
printf '%-14s %10s %10s %8s\n' screen glimmox ansilove change
for bin in "${bins[@]}"; do
  name=$(basename "$bin" .bin)
  ansilove -q -S "$bin" -o "$work/$name.ansilove.png" >/dev/null
  a=$(stat -c %s "$work/out/screens/$name.png")
  b=$(stat -c %s "$work/$name.ansilove.png")
  [ "$a" -le "$b" ] || larger=$((larger + 1))
  printf '%-14s %10d %10d %+7.1f%%\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print 100 * (a - b) / b }')"
done
echo "PNG files larger than ansilove's: $larger of $screens (goal: none)"
echo "whole export: $(median <"$work/export_wall") s wall, $(median <"$work/export_cpu") s CPU (goal: well under 10 s)"
