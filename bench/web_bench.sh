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
# The mixing alone, timed inside each program (not node's start-up): best of 3.
mixing_ms() {
  local best=""
  for _ in 1 2 3; do
    local ms
    ms=$("$@" 2>&1 >/dev/null | sed -n 's/.*mixed in \([0-9.]*\) ms.*/\1/p')
    if [ -z "$best" ] || [ "$(echo "$ms < $best" | bc)" = 1 ]; then best=$ms; fi
  done
  echo "$best"
}
native=$(mixing_ms "$OUT/render-native" build/GLIMMOX1.S3M "$OUT/native.pcm" 60)
wasm=$(cd "$OUT" && mixing_ms "${NODE[@]}" render-wasm.js /module wasm.pcm 60)
echo "mixing 60 s of the tune (in-process, best of 3): native ${native} ms, wasm under node ${wasm} ms: ratio $(echo "scale=2; $wasm / $native" | bc)"
