#!/usr/bin/env bash
# The browser edition's costs: the site's transfer size gzipped, first frame,
# idle CPU and clock keeping in headless Chromium (bench/web_page.mjs), and
# mixing 60 s of the tune in WebAssembly against native libxmp.
#   bench/web_bench.sh [SITE_DIR]     default build-web/site (scripts/bootstrap web)
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=${1:-build-web/site}
total=0
for f in "$SITE"/*; do
  size=$(gzip -9c "$f" | wc -c)
  total=$((total + size))
  printf '  %-14s %8d bytes, gzipped %7d\n' "$(basename "$f")" "$(stat -c %s "$f")" "$size"
done
echo "transfer size gzipped: $((total / 1024)) KB ($total bytes)"

node bench/web_page.mjs "$SITE"

# Mixing: scripts/web-xmp-check builds the same render natively and in wasm.
scripts/web-xmp-check build/GLIMMOX1.S3M 60 >/dev/null
OUT=build-web/xmp-check
NODE=(node)
node --no-experimental-fetch -e 0 2>/dev/null && NODE+=(--no-experimental-fetch)
now() { date +%s%N; }
best() {  # best of 3 runs, in ms
  local b=0
  for _ in 1 2 3; do
    local t0 t1
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    local ms=$(((t1 - t0) / 1000000))
    if [ "$b" -eq 0 ] || [ "$ms" -lt "$b" ]; then b=$ms; fi
  done
  echo "$b"
}
native=$(best "$OUT/render-native" build/GLIMMOX1.S3M "$OUT/native.pcm" 60)
wasm=$(cd "$OUT" && best "${NODE[@]}" render-wasm.js /module wasm.pcm 60)
echo "mixing 60 s of the tune: native ${native} ms, wasm under node ${wasm} ms (with node's start-up): ratio $(echo "scale=2; $wasm / $native" | bc)"
