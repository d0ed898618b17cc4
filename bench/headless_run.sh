#!/usr/bin/env bash
# A headless run of the whole magazine (music question, intro, exit sequence
# and credits ticker) on the virtual clock: real time and peak memory.
# Targets: well under 100 ms, under 20 MB.
set -euo pipefail
program=${1:-"$(dirname "$0")/../build/glimmox"}
runs=${RUNS:-10}
best=999999
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" --display=headless --keys=n,Esc >/dev/null
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  (( ms < best )) && best=$ms
done
rss=$(/usr/bin/time -f %M "$program" --display=headless --keys=n,Esc 2>&1 >/dev/null | tail -1)
echo "headless --keys=n,Esc: best of $runs runs ${best} ms, peak memory $(( rss / 1024 )) MB (${rss} kB)"
