#!/usr/bin/env bash
# The browser build and the Linux package, for ./run --web, ./test --web and ./run --package.
# Sourced after scripts/setup.sh (which gives $root, ensure_packages and build).
set -euo pipefail

web_dir="$root/build-web"
web_deps="$web_dir/deps"
# emscripten, Debian's source packages unpacked and built (dpkg-dev), the font cut (fontTools), the
# page's test (chromium and npm, below) and what the desktop build needs for the assets.
web_packages=(emscripten dpkg-dev python3-fonttools fontconfig fonts-wqy-microhei librsvg2-bin cmake ninja-build)

# ensure_listed PACKAGE...: like ensure_packages, for the given list.
ensure_listed() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "ringfall: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >&2
  else
    echo "ringfall: missing Debian packages; install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# web_build: the libraries (once), then build-web/ringfall.{html,js,wasm,data}.
web_build() {
  ensure_listed "${web_packages[@]}"
  # npm fetches the icon set at build time (without it the game draws shapes); a Node.js from
  # elsewhere brings its own npm, which Debian's package would clash with.
  command -v npm > /dev/null || ensure_listed npm
  # emcc's optimizer needs Debian's acorn module, which a node from elsewhere does not look for.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  source "$root/scripts/web_deps.sh"
  web_build_deps
  if [ ! -f "$web_dir/build.ninja" ]; then
    emcmake cmake -S "$root" -B "$web_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$web_deps/prefix" -DCMAKE_FIND_ROOT_PATH="$web_deps/prefix" -DRINGFALL_BENCH=OFF >&2
  fi
  cmake --build "$web_dir" -j "$web_jobs" >&2
}

# web_serve PORT: serves build-web on 127.0.0.1:PORT until stopped.
web_serve() {
  local port="$1"
  echo "ringfall: open http://127.0.0.1:$port/ringfall.html (Ctrl+C stops the server)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web_dir"
}

# web_test [ARGS...]: the browser test (tools/web/browser_test.mjs) in headless Chromium.
web_test() {
  if [ -z "${RINGFALL_CHROMIUM:-}" ] && ! command -v chromium > /dev/null; then ensure_listed chromium; fi
  if [ ! -d "$root/tools/web/node_modules/puppeteer-core" ]; then
    (cd "$root/tools/web" && npm ci --no-audit --no-fund >&2)
  fi
  # The console probe that tells the test where the menu's buttons are runs on the desktop build.
  ensure_packages
  build "$root/build" -DCMAKE_BUILD_TYPE=Release
  node "$root/tools/web/browser_test.mjs" --build "$web_dir" --game "$root/build/ringfall" "$@"
}

# package_build: the desktop build (build/), then build/package/ringfall_<version>_amd64.deb (prints its path).
package_build() {
  ensure_packages
  ensure_listed dpkg-dev
  build "$root/build" -DCMAKE_BUILD_TYPE=Release
  (cd "$root/build" && cpack -G DEB >&2)
  ls -t "$root/build/package/"ringfall_*_amd64.deb | head -n 1
}

# package_check DEB: unpacks the package into a temporary folder and plays one headless autoplay run
# with the unpacked game. As root, the source tree's assets and the build's icon atlas are hidden in a
# mount namespace of its own first, so the run can only use what the package holds.
package_check() {
  local deb="$1" tmp rc=0
  tmp="$(mktemp -d)"
  dpkg-deb -x "$deb" "$tmp/root"
  mkdir -p "$tmp/data"
  local run=("$tmp/root/usr/games/ringfall" --headless --autoplay --seed 1 --data-dir "$tmp/data")
  if [ "$(id -u)" -eq 0 ] && command -v unshare > /dev/null; then
    unshare -m bash -c 'for d in "$1/assets" "$1/build/icons"; do [ -d "$d" ] && mount -t tmpfs none "$d"; done
      shift; exec env -u RINGFALL_ASSETS_DIR "$@"' _ "$root" "${run[@]}" > "$tmp/out.json" || rc=$?
  else
    env -u RINGFALL_ASSETS_DIR "${run[@]}" > "$tmp/out.json" || rc=$?
  fi
  if [ "$rc" -eq 0 ] && grep -q '"invariants":"ok"' "$tmp/out.json"; then
    echo "ringfall: the unpacked package played a headless run: $(tail -n 1 "$tmp/out.json")" >&2
  else
    echo "ringfall: the unpacked package did not play its run (exit $rc)" >&2
    rc=1
  fi
  rm -rf "$tmp"
  return "$rc"
}
