#!/bin/bash
# Builds the fuzz targets (fuzz/fuzz_*.cpp) with clang's libFuzzer and AddressSanitizer.
#   fuzz/build.sh              every target
#   fuzz/build.sh fuzz_scene   one target
# Binaries go to $OUT (default: /tmp/fpsgame-fuzz). Each target names the platform sources it
# needs beyond the engine core in a first-line comment: "// fuzz-sources: scene_file prefs".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
out=${OUT:-${TMPDIR:-/tmp}/fpsgame-fuzz}
cxx=${CXX:-clang++-14}
sanitizers=${SANITIZERS:-fuzzer,address}
core="ref reflection component game_object scene engine routine layers log assets math random text_format"
mkdir -p "$out"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

for t in "${targets[@]}"; do
  src="$here/$t.cpp"
  [ -f "$src" ] || { echo "no fuzz target $src" >&2; exit 1; }
  extra=$(sed -n '1s#^// fuzz-sources:##p' "$src")
  files=()
  for s in $core $extra; do files+=("$repo/src/platform/$s.cpp"); done
  echo "building $out/$t"
  "$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize="$sanitizers" \
    -DFPS_SOURCE_DIR="\"$repo\"" -DGLM_FORCE_XYZW_ONLY -DGLM_ENABLE_EXPERIMENTAL \
    -I"$repo/src" "$src" "${files[@]}" -lfmt -o "$out/$t"
done
