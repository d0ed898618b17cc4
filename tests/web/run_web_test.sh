#!/usr/bin/env bash
# One of the browser edition's tests, after bringing the web build up to
# date with the native build it is compared against:
#   tests/web/run_web_test.sh equivalence|page NATIVE_BUILD_DIR
# Status 77 (skipped) when emscripten or the wasm libxmp (scripts/web-deps)
# is missing, or for the page test when there is no Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
what=$1
native=$(realpath "$2")
web=build-web
if ! command -v em++ >/dev/null || [ ! -f "$web/deps/prefix/lib/libxmp.a" ]; then
  echo "no emscripten or no libxmp for WebAssembly (scripts/web-deps makes it): skipped"
  exit 77
fi
if [ "$what" = page ] && [ ! -x "${CHROMIUM:-/usr/bin/chromium}" ]; then
  echo "no Chromium: skipped"
  exit 77
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { emcmake cmake --preset web -B "$web" -DGLIMMOX_NATIVE_DIR="$native" &&
  cmake --build "$web" -j "$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "the web build failed"
  exit 1
fi
case "$what" in
  equivalence) exec node tests/web/equivalence.mjs "$native/glimmox" "$web/site" ;;
  page) exec node tests/web/page_test.mjs "$native/glimmox" "$web/site" ;;
  *) echo "usage: $0 equivalence|page NATIVE_BUILD_DIR" >&2; exit 2 ;;
esac
