#!/usr/bin/env bash
# Installs what is missing, configures, builds (the benchmarks too, so that they keep
# building) and runs every test, in an empty TMPDIR that must be left empty
# (scripts/ctest-in-empty-tmpdir.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
werror=OFF
ci=()
if [ "${CI:-}" = "true" ]; then
  # CI: warnings are errors, and the same -O2 code is built without debug information
  # (nobody opens CI's binaries in a debugger; it is a quarter of the compile work).
  werror=ON
  # The test sources themselves are compiled unoptimised; the libraries they test are not.
  ci=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
      -DZELVORIN_TESTS_UNOPTIMISED=ON)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVORIN_WERROR="$werror" -DZELVORIN_BENCHMARKS=ON \
  "${ci[@]}"
cmake --build build
export QT_QPA_PLATFORM=offscreen
bash scripts/ctest-in-empty-tmpdir.sh --test-dir build --output-on-failure -j "$(nproc)"
