#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-sanitized/ (scripts/configure-sanitized.sh,
# the build the sanitizer tests run from) and runs each for a short, bounded time
# (FUZZ_SECONDS, default 20), as many side by side as there are cores (FUZZ_JOBS). Seeds
# come from fuzz/corpus/<target>/ when that folder exists; what a run finds is written to
# build-sanitized/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
export FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"
bash scripts/configure-sanitized.sh
cmake --build build-sanitized --target fuzz_targets
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-sanitized/findings

# fuzz_one <target>: one bounded run; its log is build-sanitized/<name>.log.
fuzz_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="build-sanitized/corpus/$name"
  mkdir -p "$corpus"
  local seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  "$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-sanitized/findings/$name-" "$corpus" "${seeds[@]}" 2>"build-sanitized/$name.log"
}
export -f fuzz_one

targets=()
for target in build-sanitized/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
echo "== ${#targets[@]} fuzz targets, ${FUZZ_SECONDS}s each, $jobs at a time"
rm -f build-sanitized/fuzz-failed
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" || echo "$1" >> build-sanitized/fuzz-failed' _ {}

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  echo "== $name"
  if grep -qxF "$target" build-sanitized/fuzz-failed 2>/dev/null; then
    tail -40 "build-sanitized/$name.log"
    echo "FUZZ FAILURE: $name (input in build-sanitized/findings/)"
    status=1
  else
    tail -1 "build-sanitized/$name.log"
  fi
done
exit "$status"
