#!/usr/bin/env bash
# Builds the game for the web into build-web/: zlib, libpng and libplist from
# their Debian source packages (built once and kept), the engine and the game
# with em++ (web/CMakeLists.txt), and the asset pack packed with emscripten's
# file packager. The page is web/index.html with the web host's script.
#   scripts/web.sh [--assets DIR] [--out DIR]
# --assets DIR  the pictures, particle lists and sounds (default: the
#               placeholder pack of the native build in build/, made here)
# --out DIR     where the page goes (default: build-web)
# Nothing is downloaded but Debian packages and Debian source packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-web
assets=
while [ $# -gt 0 ]; do
  case $1 in
    --assets) assets=${2:?--assets needs a directory}; shift 2 ;;
    --out) out=${2:?--out needs a directory}; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1" >&2; exit 1 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

# Debian's emscripten finds acorn (its JavaScript optimiser's parser) through
# NODE_PATH; dpkg-source unpacks the source packages.
packages=(emscripten node-acorn dpkg-dev cmake python3)
source scripts/packages.sh
mapfile -t missing < <(missing_packages "${packages[@]}")
install_packages "${missing[@]}"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- zlib, libpng and libplist for wasm32, from Debian's sources ---------------
deps=$out/deps
if [ ! -f "$deps/done" ]; then
  echo "== zlib, libpng, libplist from Debian source packages =="
  rm -rf "$deps" && mkdir -p "$deps/apt/lists/partial" "$deps/src" "$deps/lib" "$deps/include"
  # The game reads no gzip files, so zlib goes without its gz* files.
  # A source list of our own, made from the machine's package sources, so the
  # machine's apt configuration stays as it is.
  list=$deps/apt/sources.list
  : >"$list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: their URIs, suites and components, as one-line entries.
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = uris = suites = comps = signed = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = substr($i, 7)
          if ($i ~ /^URIs:/) uris = substr($i, 6)
          if ($i ~ /^Suites:/) suites = substr($i, 8)
          if ($i ~ /^Components:/) comps = substr($i, 12)
          if ($i ~ /^Signed-By:/) signed = substr($i, 11)
        }
        if (types !~ /deb/ || uris == "") next
        gsub(/^ +| +$/, "", signed)
        n = split(uris, u, " "); m = split(suites, s, " ")
        for (a = 1; a <= n; a++) for (b = 1; b <= m; b++)
          printf "deb-src %s%s %s%s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[a], s[b], comps
      }' "$f" >>"$list"
  done
  apt_own=(-o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$deps/apt/lists")
  apt-get "${apt_own[@]}" update >"$deps/apt/update.log" 2>&1 || { cat "$deps/apt/update.log"; exit 1; }
  (cd "$deps/src" && apt-get "${apt_own[@]}" source zlib libpng1.6 libplist >"$deps/apt/source.log" 2>&1) ||
    { cat "$deps/apt/source.log"; exit 1; }

  z=$(ls -d "$deps"/src/zlib-*/ | head -1)
  cp "$z/zconf.h.in" "$z/zconf.h"
  (cd "$z" && emcc -O2 -c adler32.c compress.c crc32.c deflate.c \
     infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c && emar rcs "$deps/lib/libz.a" ./*.o)
  cp "$z/zlib.h" "$z/zconf.h" "$deps/include/"

  p=$(ls -d "$deps"/src/libpng1.6-*/ | head -1)
  cp "$p/scripts/pnglibconf.h.prebuilt" "$p/pnglibconf.h"
  (cd "$p" && emcc -O2 -I"$deps/include" -c png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
     pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c &&
   emar rcs "$deps/lib/libpng.a" ./*.o)
  cp "$p/png.h" "$p/pngconf.h" "$p/pnglibconf.h" "$deps/include/"

  l=$(ls -d "$deps"/src/libplist-*/ | head -1)
  (cd "$l" && emcc -O2 -Iinclude -Isrc -Ilibcnary/include -DHAVE_STRNDUP -c src/*.c libcnary/node.c \
     libcnary/node_list.c && emar rcs "$deps/lib/libplist.a" ./*.o)
  mkdir -p "$deps/include/plist"
  cp "$l"/include/plist/plist.h "$deps/include/plist/"
  touch "$deps/done"
fi

# --- the asset pack ------------------------------------------------------------
if [ -z "$assets" ]; then
  scripts/setup.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target asset_pack >/dev/null
  assets=build/assets/pack
fi
[ -d "$assets" ] || { echo "web.sh: no asset directory $assets" >&2; exit 1; }
assets=$(cd "$assets" && pwd)

# --- the engine and the game -----------------------------------------------------
echo "== the game for the web (em++) =="
emcmake cmake -S web -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DTIARA_WEB_DEPS="$deps" \
  -DTIARA_WEB_OUT="$out" >"$out/cmake.log" 2>&1 || { cat "$out/cmake.log"; exit 1; }
cmake --build "$out/cmake" -j"$jobs"

# The pack goes to /assets in the page's file system; the scenario scripts
# go along for the in-page script player.
fp=/usr/share/emscripten/tools/file_packager.py
[ -f "$fp" ] || fp=$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py
mkdir -p "$out/scripts"
cp scripts/tour.sim tests/scenarios/*.sim "$out/scripts/"
python3 "$fp" "$out/tiara-pack.data" --preload "$assets@/assets" "$out/scripts@/scripts" \
  --js-output="$out/tiara-pack.js" --no-node >"$out/pack.log" 2>&1 || { cat "$out/pack.log"; exit 1; }
cp web/index.html web/tiara-host.js web/serve.py "$out/"
echo "Built the page in $out (index.html, tiara.js, tiara.wasm, tiara-pack.data)."
