#!/usr/bin/env bash
# Shared set-up of ./run and ./test: Debian packages, then an incremental build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ clang pkg-config librsvg2-bin libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsdl2-mixer-dev libfontconfig-dev fonts-wqy-microhei libbox2d-dev librecast-dev nlohmann-json3-dev
  libmbedtls-dev libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev openssl xvfb xdotool faketime)

# npm fetches the icon set at build time; without it the game draws shapes instead of icons. It is not in
# the list above because Node.js often comes from outside Debian's packages.
check_npm() {
  command -v npm > /dev/null 2>&1 && return 0
  if [ "$(id -u)" -eq 0 ] && apt-cache policy npm 2>/dev/null | grep -q 'Candidate: [0-9]'; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm >&2 || true
  fi
  command -v npm > /dev/null 2>&1 || echo "ringfall: npm not found; sprites are drawn as shapes (install npm for the icons)" >&2
}

ensure_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then check_npm; return 0; fi
  if [ "$(id -u)" -eq 0 ]; then
    echo "ringfall: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >&2
    check_npm
  else
    echo "ringfall: missing Debian packages; install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# build DIR [cmake options...]
build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@" >&2
  fi
  cmake --build "$dir" -j "$(nproc)" >&2
}

# The checking build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
# coverage at -O1, without the window or the benchmarks. One folder serves the sanitizer pass of
# ./test, the fuzz targets and the soak. A folder configured another way is made afresh.
check_dir="$root/build-asan"
configure_check_build() {
  if [ -f "$check_dir/CMakeCache.txt" ] && ! grep -q '^RINGFALL_FUZZ:BOOL=ON' "$check_dir/CMakeCache.txt"; then
    rm -rf "$check_dir"
  fi
  if [ ! -f "$check_dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$check_dir" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
      "-DCMAKE_CXX_FLAGS=-O1 -gline-tables-only -fno-omit-frame-pointer" -DRINGFALL_SANITIZE=ON -DRINGFALL_FUZZ=ON \
      -DRINGFALL_SDL=OFF -DRINGFALL_BENCH=OFF >&2
  fi
}
