#!/bin/sh
# The check CI runs the suite under: ctest runs with TMPDIR set to an empty folder of its
# own, its status comes back, anything the tests leave there but the program's base folder
# and Qt's runtime folder fails the run by name, and the folder goes in every case. A
# stand-in ctest plays the suite.
# usage: empty_tmpdir_check.sh CHECK_SCRIPT
check="$1"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/tmp"
# The stand-in makes what its arguments name in TMPDIR, notes where that was, and exits
# with the status given last.
cat > "$scratch/bin/ctest" <<'STANDIN'
#!/bin/sh
echo "$TMPDIR" > "$STANDIN_NOTE"
status=0
for a in "$@"; do
  case "$a" in
    status=*) status=${a#status=} ;;
    */) mkdir -p "$TMPDIR/$a" && : > "$TMPDIR/$a/inside" ;;
    *) : > "$TMPDIR/$a" ;;
  esac
done
exit "$status"
STANDIN
chmod +x "$scratch/bin/ctest"

run() {  # expected status, then the stand-in's arguments; the check's output in $out
  expected="$1"
  shift
  out=$(PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" STANDIN_NOTE="$scratch/note" bash "$check" "$@" 2>&1)
  status=$?
  [ "$status" = "$expected" ] || { echo "ctest $*: status $status, not $expected: $out"; exit 1; }
  used=$(cat "$scratch/note")
  case "$used" in
    "$scratch/tmp/"?*) ;;
    *) echo "ctest $*: TMPDIR was $used, not a folder of its own"; exit 1 ;;
  esac
  [ ! -e "$used" ] || { echo "ctest $*: $used is left"; exit 1; }
}

run 0 "zelvorin-$(id -u)/" "runtime-$(id -un)/"
run 3 status=3
run 1 "zelvorin-$(id -u)/" "left file" "left folder/" "runtime-$(id -un)/"
for name in "left file" "left folder"; do
  printf '%s\n' "$out" | grep -qx "  $name" || { echo "not named: $name: $out"; exit 1; }
done
printf '%s\n' "$out" | grep -q "zelvorin-\|runtime-" && { echo "an excepted folder named: $out"; exit 1; }
run 1 "zelvorin-$(id -u)-a1B2c3/"  # only the base folder's own name is excepted
[ -z "$(ls -A "$scratch/tmp")" ] || { echo "the outer TMPDIR is not empty: $(ls -A "$scratch/tmp")"; exit 1; }
echo ok
