#!/usr/bin/env bash
# Configures build-sanitized/: the engine, its tests and the libFuzzer targets built once with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer. scripts/test-sanitized.sh
# runs the tests from it, scripts/fuzz.sh the fuzz targets.
#
# -O1 with line tables: the sanitizers' reports keep their file:line stacks, and the
# Monte Carlo tests run several times faster than unoptimised. The test sources themselves
# are compiled unoptimised: they only drive the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" \
  -DZELVORIN_ENGINE_ONLY=ON -DZELVORIN_SANITIZE=ON -DZELVORIN_FUZZ=ON -DZELVORIN_WERROR=ON \
  -DZELVORIN_TESTS_UNOPTIMISED=ON >/dev/null
