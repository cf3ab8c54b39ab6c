#!/usr/bin/env bash
# Builds the browser version into build/web/site/: the game compiled to WebAssembly with
# Debian's emscripten (its build tools, the sound synthesiser and the lettering, built for this
# machine first), the page, the fonts cut to the characters the game draws, the app icons made
# from our art, and the service worker listing every file of this build.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Debian's emcc needs Debian's node modules (acorn) whatever node is first on PATH.
export NODE_PATH=/usr/share/nodejs

host=build/release
cmake --preset release >/dev/null
cmake --build "$host" --target vantor-synth vantor-lettering vantor-icon -- -j "$jobs"

web=build/web
if [ ! -f "$web/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF \
    -DVANTOR_HOST_TOOLS_DIR="$root/$host/tools" "${launcher[@]}" >/dev/null
fi
cmake --build "$web" -- -j "$jobs"

site="$web/site"
rm -rf "$site"
mkdir -p "$site/fonts"
cp "$web"/app/web/vantor.{wasm,data} "$web"/app/web/vantor-synth-worker.{js,wasm} "$site/"
# Most of the runtime's functions run while the game starts: the hint has the browser compile
# them all with the script, off the page's thread, instead of each one there at its first call.
{ echo '//# allFunctionsCalledOnLoad'; cat "$web/app/web/vantor.js"; } > "$site/vantor.js"
cp app/web/site/{index.html,manifest.webmanifest} "$site/"

# The art of the game's first frame (the menu's, listed in first-scene-art.txt) also comes as
# files of their own, which the page loads with its first script instead of waiting for the
# game to ask; a name missing from the list only costs its art's wait.
mkdir -p "$site/art"
first_art="$(grep -v '^$' app/web/first-scene-art.txt)"
for name in $first_art; do cp "$web/data/sprites/$name.svg" "$site/art/"; done
sed -e "s|@FIRST_SCENE_ART@|[$(echo "$first_art" | sed 's|.*|"&"|' | paste -sd, -)]|" app/web/site/page.js > "$site/page.js"

# Text is printable ASCII, Latin-1 letters and a few typographic marks; a player's name in
# another script falls back to the browser's own fonts.
characters="U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026"
subset_font() {
  local file
  file="$(find /usr/share/fonts -name "$1" | head -n 1)"
  if [ -z "$file" ]; then echo "build-web: font $1 is not installed (run scripts/setup.sh)" >&2; exit 1; fi
  /usr/bin/python3 -m fontTools.subset "$file" --unicodes="$characters" --flavor=woff --layout-features='*' \
    --output-file="$site/fonts/$2"
}
subset_font Lato-Black.ttf bold.woff
subset_font OpenSans-Regular.ttf regular.woff

tiles=(assets/sprites/jewel_0.svg assets/sprites/jewel_1.svg assets/sprites/jewel_2.svg assets/sprites/jewel_3.svg)
for size in 192 512; do
  "$host/tools/vantor-icon" "$site/icon-$size.png" "$size" none 0.04 "${tiles[@]}"
  # Maskable icons keep the art inside the middle 80 %, the part every mask shape leaves.
  "$host/tools/vantor-icon" "$site/icon-maskable-$size.png" "$size" "#161043" 0.16 "${tiles[@]}"
done

# The service worker caches exactly this build's files; their digest names the build.
files="$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)"
build="$(cd "$site" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)"
list="$(echo "$files" | sed 's|.*|"&"|' | paste -sd, -)"
sed -e "s|@BUILD@|$build|" -e "s|@FILES@|[\"./\",$list]|" app/web/site/sw.js > "$site/sw.js"
echo "build-web: $site (build $build)"
