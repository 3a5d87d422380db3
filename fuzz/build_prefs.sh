#!/bin/bash
# Builds and optionally runs the fuzz target for the preference-file reader (fuzz/fuzz_prefs.cpp)
# with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   fuzz/build_prefs.sh                 build only, into $OUT (default /tmp/fpsgame-fuzz)
#   fuzz/build_prefs.sh run [SECONDS]   build, then fuzz for SECONDS (default 600) with the seeds
#                                       of fuzz/fuzz_prefs_seeds; new inputs go to $OUT/prefs_corpus
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
out=${OUT:-${TMPDIR:-/tmp}/fpsgame-fuzz}
cxx=${CXX:-clang++-14}
core="ref reflection component game_object scene engine routine layers log assets math random text_format prefs"
mkdir -p "$out"
files=()
for s in $core; do files+=("$repo/src/platform/$s.cpp"); done
"$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DFPS_SOURCE_DIR="\"$repo\"" -DGLM_FORCE_XYZW_ONLY -DGLM_ENABLE_EXPERIMENTAL \
  -I"$repo/src" "$here/fuzz_prefs.cpp" "${files[@]}" -lfmt -o "$out/fuzz_prefs"
echo "built $out/fuzz_prefs"
if [ "${1:-}" = run ]; then
  seconds=${2:-600}
  mkdir -p "$out/prefs_corpus" "$out/prefs_artifacts"
  "$out/fuzz_prefs" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/fuzz_prefs.dict" -artifact_prefix="$out/prefs_artifacts/" -print_final_stats=1 \
    "$out/prefs_corpus" "$here/fuzz_prefs_seeds"
fi
