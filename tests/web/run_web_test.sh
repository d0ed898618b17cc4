#!/usr/bin/env bash
# One of the browser edition's tests, after bringing the web build up to
# date with the native build it is compared against:
#   tests/web/run_web_test.sh equivalence|page|firefox NATIVE_BUILD_DIR
# Status 77 (skipped) when node, emscripten or the wasm libxmp
# (scripts/web-deps) is missing, or for a page test when there is no such
# browser; status 1 instead with GLIMMOX_REQUIRE_TOOLS=1.
set -euo pipefail
cd "$(dirname "$0")/../.."
what=$1
native=$(realpath "$2")
web=build-web
# missing: skipped, or failed where the tools are required (scripts/bootstrap
# test installs them all).
missing() {
  if [ "${GLIMMOX_REQUIRE_TOOLS:-0}" = 1 ]; then
    echo "$1, and scripts/bootstrap should install it"
    exit 1
  fi
  echo "$1: skipped"
  exit 77
}
command -v node >/dev/null || missing "no node"
if ! command -v em++ >/dev/null || [ ! -f "$web/deps/prefix/lib/libxmp.a" ]; then
  missing "no emscripten or no libxmp for WebAssembly (scripts/web-deps makes it)"
fi
[ "$what" = page ] && [ ! -x "${CHROMIUM:-/usr/bin/chromium}" ] && missing "no Chromium"
[ "$what" = firefox ] && [ ! -x "${FIREFOX:-/usr/bin/firefox-esr}" ] && missing "no Firefox"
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
  firefox) exec node tests/web/firefox_test.mjs "$native/glimmox" "$web/site" ;;
  *) echo "usage: $0 equivalence|page|firefox NATIVE_BUILD_DIR" >&2; exit 2 ;;
esac
