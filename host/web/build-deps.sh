#!/usr/bin/env bash
# Builds the browser's C/C++ libraries with emscripten from Debian's own source packages, once,
# into a cache folder keyed by the packages' versions and the compiler's: SDL2, SDL2_mixer (its
# own MP3 and OGG decoders), SDL2_ttf with FreeType, libspng (the engine's PNG codec), zlib and
# pugixml. Emscripten's "ports" would download their sources from the internet instead.
#   host/web/build-deps.sh BUILD_DIR     prints the prefix (BUILD_DIR/web-deps/KEY) on stdout
set -euo pipefail

build_dir=$(realpath -m "${1:?usage: build-deps.sh BUILD_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
packages=(libsdl2 libsdl2-mixer libsdl2-ttf freetype libspng zlib pugixml)
# raise when a library's recipe below changes: every library is built again
recipe=1

log() { echo "web-deps: $*" >&2; }
# emscripten's JS optimiser needs Debian's acorn, which a node from outside Debian does not look for
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [[ -n "$v" ]] || { log "no source package $p (is the deb-src entry there? run scripts/install-deps --web)"; exit 1; }
  versions+="$p=$v "
done
key=$( { echo "$versions"; emcc --version | head -1; echo "$recipe"; } | sha256sum | cut -c1-16)
prefix="$build_dir/web-deps/$key"
if [[ -f "$prefix/.done" ]]; then echo "$prefix"; exit 0; fi

log "building ${versions}into $prefix"
src="$build_dir/web-deps/src"
mkdir -p "$prefix" "$src"
# every object shares one memory with the game's picture workers
flags="-O2 -pthread"
export CFLAGS="$flags" CXXFLAGS="$flags" LDFLAGS="-pthread"

unpack() {  # unpack PACKAGE -> prints the unpacked folder
  local p=$1 v dir
  v=$(echo "$versions" | tr ' ' '\n' | sed -n "s/^$p=//p")
  dir="$src/$p-${v//:/_}"
  if [[ ! -d "$dir" ]]; then
    local tmp="$src/.get-$p"
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -qq "$p=$v" >&2 2>/dev/null || apt-get source -qq "$p=$v" >&2)
    local unpacked
    unpacked=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$unpacked" "$dir" && rm -rf "$tmp"
  fi
  echo "$dir"
}

cmake_build() {  # cmake_build SOURCE NAME cmake-args...  (once: a library built stays built)
  local s=$1 name=$2; shift 2
  [[ -f "$prefix/.built-$name" ]] && return 0
  log "$name"
  emcmake cmake -S "$s" -B "$src/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$src/build-$name.log" 2>&1 || { tail -30 "$src/build-$name.log" >&2; exit 1; }
  cmake --build "$src/build-$name" -j "$jobs" >>"$src/build-$name.log" 2>&1 || { tail -30 "$src/build-$name.log" >&2; exit 1; }
  cmake --install "$src/build-$name" >>"$src/build-$name.log" 2>&1
  touch "$prefix/.built-$name"
}

# zlib's CMake file wants the Windows resource Debian strips: its own configure script instead
if [[ ! -f "$prefix/.built-zlib" ]]; then
  zlib_src=$(unpack zlib)
  log zlib
  (cd "$zlib_src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a && make install) \
    >"$src/build-zlib.log" 2>&1 || { tail -30 "$src/build-zlib.log" >&2; exit 1; }
  touch "$prefix/.built-zlib"
fi
# libspng is one C file; its CMake file only knows a static library beside the shared one
if [[ ! -f "$prefix/.built-spng" ]]; then
  spng_src=$(unpack libspng)
  log spng
  emcc $CFLAGS -DSPNG_STATIC -I"$prefix/include" -c "$spng_src/spng/spng.c" -o "$src/spng.o"
  emar rcs "$prefix/lib/libspng.a" "$src/spng.o"
  cp "$spng_src/spng/spng.h" "$prefix/include/"
  touch "$prefix/.built-spng"
fi
cmake_build "$(unpack pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
cmake_build "$(unpack libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
# FreeType's gzip reader uses our zlib (its own copy inside would clash with it)
cmake_build "$(unpack freetype)" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_build "$(unpack libsdl2-ttf)" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
cmake_build "$(unpack libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
touch "$prefix/.done"
log "done"
echo "$prefix"
