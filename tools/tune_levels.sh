#!/bin/sh
# The tune's length and how far its level moves, from a recording of its
# first pass (the export's music/glimmox1.ogg, or a WAV made with --audio):
# the RMS level of every whole 4-second stretch from 8 s in to the start of
# the fade-out, the quietest and the loudest, and the spread between them.
#
#   tools/tune_levels.sh FILE [SKIP_START [SKIP_END]]    (seconds; 8 and 4)
#
# Prints "length S", one "window START DB" line each, then "quietest DB at
# START", "loudest DB at START" and "spread DB". Needs sox.
set -eu

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
    echo "usage: $0 FILE [SKIP_START [SKIP_END]]" >&2
    exit 2
fi
file=$1
skip_start=${2:-8}
skip_end=${3:-4}
window=4
[ -r "$file" ] || { echo "$0: cannot read $file" >&2; exit 1; }

# Decoded once, so each stretch is a seek into plain samples.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox "$file" "$work/tune.wav"

length=$(soxi -D "$work/tune.wav")
echo "length $length"
start=$skip_start
while awk -v s="$start" -v w="$window" -v l="$length" -v e="$skip_end" 'BEGIN { exit !(s + w <= l - e) }'; do
    level=$(sox "$work/tune.wav" -n trim "$start" "$window" stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')
    echo "window $start $level"
    start=$((start + window))
done | tee "$work/windows"

awk '
    $1 == "window" {
        level = ($3 == "-inf") ? -200 : $3 + 0
        if (n == 0 || level < low) { low = level; lowAt = $2 }
        if (n == 0 || level > high) { high = level; highAt = $2 }
        n++
    }
    END {
        if (n == 0) { print "no whole 4-second stretch between the skipped ends" > "/dev/stderr"; exit 1 }
        printf "quietest %.2f at %d\nloudest %.2f at %d\nspread %.2f\n", low, lowAt, high, highAt, high - low
    }' "$work/windows"
