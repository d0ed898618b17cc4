#!/usr/bin/env bash
# --export's pictures against ansilove, side by side in one run:
#   CPU per gallery screen: our PNG step (draw, encode; the export's own
#   figure for its eleven screens / 11) against one ansilove process per
#   .bin, as a user runs it (-S: width from SAUCE), and the ratio
#   PNG bytes of each screen, ours against ansilove's
#   the whole export (music included): wall and CPU seconds
# Usage: bench/export_bench.sh [PROGRAM]   (RUNS=n runs of both, median)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/glimmox}")
runs=${RUNS:-5}
command -v ansilove >/dev/null || { echo "export_bench: ansilove is not installed (scripts/bootstrap)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Each run: one export (its summary line names the gallery PNG step's CPU
# seconds), then ansilove once on each of its .bin files, one process per
# file, CPU (user + system); runs alternate so both see the same load.
for _ in $(seq "$runs"); do
  rm -rf "$work/out"
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$program" --export="$work/out" >"$work/summary"
  sed -n 's/.*gallery PNGs \([0-9.]*\) s.*/\1/p' "$work/summary" >>"$work/png_cpu"
  awk '{ print $1 }' "$work/time" >>"$work/export_wall"
  awk '{ print $2 + $3 }' "$work/time" >>"$work/export_cpu"
  total=0
  for bin in "$work/out/art/"*.bin; do
    name=$(basename "$bin" .bin)
    /usr/bin/time -f "%U %S" -o "$work/t" ansilove -q -S "$bin" -o "$work/$name.ansilove.png" >/dev/null
    total=$(awk -v a="$total" '{ print a + $1 + $2 }' "$work/t")
  done
  echo "$total" >>"$work/ansilove_cpu"
done
screens=$(ls "$work/out/art/"*.bin | wc -l)
ours=$(median <"$work/png_cpu" | awk -v n="$screens" '{ printf "%.5f", $1 / n }')
theirs=$(median <"$work/ansilove_cpu" | awk -v n="$screens" '{ printf "%.5f", $1 / n }')

echo "CPU per gallery screen ($screens screens, median of $runs runs): glimmox PNG step $ours s, ansilove $theirs s"
echo "ratio: glimmox $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.1f", a / b }')x faster per screen (goal: at least 10x)"
larger=0
printf '%-14s %10s %10s %8s\n' screen glimmox ansilove change
for bin in "$work/out/art/"*.bin; do
  name=$(basename "$bin" .bin)
  a=$(stat -c %s "$work/out/screens/$name.png")
  b=$(stat -c %s "$work/$name.ansilove.png")
  [ "$a" -le "$b" ] || larger=$((larger + 1))
  printf '%-14s %10d %10d %+7.1f%%\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print 100 * (a - b) / b }')"
done
echo "PNG files larger than ansilove's: $larger of $screens (goal: none)"
echo "whole export: $(median <"$work/export_wall") s wall, $(median <"$work/export_cpu") s CPU (goal: well under 10 s)"
