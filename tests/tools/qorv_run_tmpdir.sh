#!/bin/sh
# qorv-run with an unusable TMPDIR says so and exits with status 2; every exit, status 2
# included, leaves no temporary folder behind.
# usage: qorv_run_tmpdir.sh QORV_RUN
run="$1"
scratch=$(mktemp -d) || exit 1
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
: > "$scratch/a-file"
mkdir "$scratch/locked" && chmod 555 "$scratch/locked"

check_refused() {  # TMPDIR
  TMPDIR="$1" env -u XDG_RUNTIME_DIR "$run" --slot 5=1 > "$scratch/out" 2> "$scratch/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -q "temporary folder" "$scratch/err"; then
    echo "TMPDIR=$1: status $status, said: $(cat "$scratch/err")"
    exit 1
  fi
}
check_refused "$scratch/missing"
check_refused "$scratch/a-file"
# The superuser writes into read-only folders.
[ "$(id -u)" -eq 0 ] || check_refused "$scratch/locked"

mkdir "$scratch/tmp"
for arguments in "--slot" "--bogus 1" "--slot 5=1"; do
  # shellcheck disable=SC2086
  TMPDIR="$scratch/tmp" env -u XDG_RUNTIME_DIR "$run" $arguments > /dev/null 2>&1
  if [ -n "$(ls -A "$scratch/tmp")" ]; then
    echo "qorv-run $arguments left $(ls -A "$scratch/tmp")"
    exit 1
  fi
done
echo "ok"
