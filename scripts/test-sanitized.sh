#!/usr/bin/env bash
# Builds the engine and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitized/ (scripts/configure-sanitized.sh) and runs them, each test executable
# as one ctest test, in an empty TMPDIR that must be left empty.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure-sanitized.sh
cmake --build build-sanitized
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
bash scripts/ctest-in-empty-tmpdir.sh --test-dir build-sanitized --output-on-failure -j "$(nproc)"
