#!/usr/bin/env bash
# Runs ctest (every argument is passed on) with TMPDIR set to a folder of its own, empty at
# the start and removed at the end, and fails when the tests leave anything there but the
# program's own base folder (zelvorin-<uid>, which a user's runs share) and Qt's runtime
# folder (runtime-<user>, Qt's stand-in for XDG_RUNTIME_DIR). Every test removes what it
# makes; a file or folder found here names the test that did not.
# usage: ctest-in-empty-tmpdir.sh CTEST_ARGUMENTS...
set -euo pipefail
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zv-tests-XXXXXX")
trap 'chmod -R u+rwx "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
status=0
# Without a runtime folder everything a run makes lands in the folder checked.
TMPDIR="$tmp" env -u XDG_RUNTIME_DIR ctest "$@" || status=$?
left=$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name "zelvorin-$(id -u)" ! -name "runtime-$(id -un)" -printf '%f\n' |
       LC_ALL=C sort)
if [ -n "$left" ]; then
  echo "The tests left these in their empty TMPDIR (each test must remove what it makes):" >&2
  sed 's/^/  /' <<< "$left" >&2
  status=1
fi
exit "$status"
