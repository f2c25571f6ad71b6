#!/usr/bin/env bash
# The libraries of the browser build, built with emscripten from Debian's own source packages
# (emscripten's ports download from elsewhere). Sourced by scripts/web.sh; everything lands in
#   $web_deps/src      unpacked sources        $web_deps/prefix  headers, static libraries, CMake configs
#   $web_deps/apt      the deb-src list and its index (the system's apt set-up is left alone)
# A library is built once: its stamp in $web_deps/stamps names the source version it was built from.
set -euo pipefail

web_jobs="${RINGFALL_WEB_JOBS:-4}"

# name:source-package, in build order (each only needs the ones before it).
web_dep_list=(zlib:zlib libpng:libpng1.6 freetype:freetype sdl2:libsdl2 sdl2_ttf:libsdl2-ttf
  sdl2_image:libsdl2-image sdl2_mixer:libsdl2-mixer box2d:box2d recast:recastnavigation mbedtls:mbedtls
  json:nlohmann-json3)

web_apt() {
  apt-get -o Dir::Etc::SourceParts="$web_deps/apt" -o Dir::Etc::SourceList=/dev/null \
    -o Dir::State::Lists="$web_deps/apt/lists" -o Dir::Cache="$web_deps/apt/cache" "$@"
}

# The deb-src entries of the system's own Debian sources (same mirrors and keys), read once.
web_apt_index() {
  [ -f "$web_deps/apt/indexed" ] && return 0
  mkdir -p "$web_deps/apt/lists/partial" "$web_deps/apt/cache/archives/partial"
  local from=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$from" ]; then
    echo "ringfall: $from is missing: cannot find Debian's source packages" >&2
    return 1
  fi
  sed 's/^Types:.*/Types: deb-src/' "$from" > "$web_deps/apt/debian-src.sources"
  web_apt update -qq >&2
  touch "$web_deps/apt/indexed"
}

# Downloads and unpacks a source package once; prints the unpacked folder.
web_source() {
  local pkg="$1" dir="$web_deps/src/$1-src"
  if [ ! -d "$dir" ]; then
    web_apt_index
    mkdir -p "$web_deps/src/$pkg.dl"
    (cd "$web_deps/src/$pkg.dl" && web_apt source --download-only -qq "$pkg" >&2)
    local dsc
    dsc=$(ls "$web_deps/src/$pkg.dl"/*.dsc | head -n 1)
    dpkg-source --no-check -x "$dsc" "$dir" >&2
  fi
  echo "$dir"
}

web_cmake() {  # source-dir build-name [cmake options]
  local src="$1" b="$web_deps/build/$2"; shift 2
  rm -rf "$b"  # a changed recipe starts afresh
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$web_deps/prefix" \
    -DCMAKE_PREFIX_PATH="$web_deps/prefix" -DCMAKE_FIND_ROOT_PATH="$web_deps/prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >&2
  cmake --build "$b" -j "$web_jobs" >&2
  cmake --install "$b" >&2
}

web_build_zlib() {
  local b="$web_deps/build/zlib"
  rm -rf "$b" && cp -r "$1" "$b"
  (cd "$b" && emconfigure ./configure --static --prefix="$web_deps/prefix" >&2 && emmake make -j "$web_jobs" libz.a >&2 &&
    emmake make install >&2)
}
web_build_libpng() {
  web_cmake "$1" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$web_deps/prefix/include" -DZLIB_LIBRARY="$web_deps/prefix/lib/libz.a"
}
# With the zlib above (its own copy of zlib would clash with that one at the link).
web_build_freetype() {
  web_cmake "$1" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$web_deps/prefix/include" -DZLIB_LIBRARY="$web_deps/prefix/lib/libz.a"
}
web_build_sdl2() { web_cmake "$1" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }
web_build_sdl2_ttf() {
  web_cmake "$1" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
web_build_sdl2_image() {
  web_cmake "$1" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG_SHARED=OFF -DPNG_PNG_INCLUDE_DIR="$web_deps/prefix/include" \
    -DPNG_LIBRARY="$web_deps/prefix/lib/libpng16.a" -DZLIB_INCLUDE_DIR="$web_deps/prefix/include" \
    -DZLIB_LIBRARY="$web_deps/prefix/lib/libz.a"
}
# The game's sounds are synthesized or WAV files: no decoder library.
web_build_sdl2_mixer() {
  web_cmake "$1" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF
}
web_build_box2d() {
  web_cmake "$1" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
web_build_recast() {
  web_cmake "$1" recast -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}
web_build_mbedtls() { web_cmake "$1" mbedtls -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DGEN_FILES=OFF; }
web_build_json() { web_cmake "$1" json -DJSON_BuildTests=OFF -DJSON_Install=ON; }

# What a library was built from: its source package's version and the recipe above.
web_dep_stamp() { echo "$2 $(declare -f "web_build_$1" web_cmake | md5sum | cut -c1-12)"; }

# Builds every library that has no stamp of its source version and recipe yet.
web_build_deps() {
  mkdir -p "$web_deps/stamps" "$web_deps/build" "$web_deps/src"
  local entry name pkg src version
  for entry in "${web_dep_list[@]}"; do
    name="${entry%%:*}" pkg="${entry#*:}"
    src=$(web_source "$pkg")
    version=$(web_dep_stamp "$name" "$(basename "$(ls "$web_deps/src/$pkg.dl"/*.dsc | head -n 1)" .dsc)")
    if [ "$(cat "$web_deps/stamps/$name" 2>/dev/null)" = "$version" ]; then continue; fi
    echo "== web: building $name from $version" >&2
    local t0=$SECONDS
    "web_build_$name" "$src"
    echo "$version" > "$web_deps/stamps/$name"
    echo "== web: $name built in $((SECONDS - t0)) s" >&2
  done
}
