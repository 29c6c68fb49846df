#!/bin/sh
# The runner's temporary files on two hostile roads, as an attacker and a full disk make
# them. 1. Links planted under the plot files' names in the folder the runner would have
# used (another user made it first in a shared TMPDIR): the runner takes another folder,
# and the file the links lead to keeps its bytes. 2. A file size limit (a file system with
# 2 KB left) under which a write past it would end the runner unless the runner sees to
# it: the long page and the plot are not shown, and the temporary-file message names the
# folder and the reason; a short page is shown whole. 3. A data file saved on it, over an
# old file and to a new name.
# usage: qorv_run_planted.sh QORV_RUN SOURCE_DIR
run="$1"
source="$2"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
printf 'yesno -> yes\nresults -> close\ngraph -> close\n' > "$scratch/close.script"
fail() { echo "$1"; exit 1; }

# 1. Planted links. The shell's own process id is the one the runner gets by exec.
printf 'precious\n' > "$scratch/victim.txt"
mkdir "$scratch/tmp"
TMPDIR="$scratch/tmp" env -u XDG_RUNTIME_DIR sh -c '
  d=$TMPDIR/qorv-run-$$; mkdir -p "$d"; chmod 777 "$d"
  for i in 0 1 2 3; do ln -s "$0" "$d/plot$i.\$\$\$"; done
  exec "$1" --data "$2/samples/usmacro.zvd" --script "$3" --slot 5=1 --slot 10=2 --char "3=PLOT LC" --request 3' \
  "$scratch/victim.txt" "$run" "$source" "$scratch/close.script" > "$scratch/out" 2>&1 || fail "planted: $(cat "$scratch/out")"
[ "$(cat "$scratch/victim.txt")" = "precious" ] || fail "the planted link was followed"
[ "$(ls "$scratch/tmp" | wc -l)" -eq 1 ] || fail "planted: the runner left its folder: $(ls "$scratch/tmp")"

# 2. A file system with 2 KB left (4 blocks of 512 bytes in a POSIX shell).
limited() {  # the runner's output, with files limited and SIGXFSZ at its default action
  mkdir -p "$scratch/rt" && chmod 700 "$scratch/rt"
  (ulimit -f 4; XDG_RUNTIME_DIR="$scratch/rt" exec env --default-signal=XFSZ "$run" \
    --data "$source/samples/usmacro.zvd" "$@") 2>&1 | cat
}
for command in "LIST LC LY INFL" "PLOT LC"; do
  out=$(limited --script "$scratch/close.script" --slot 5=1 --slot 10=2 --char "3=$command" --request 3)
  echo "$out" | grep -q "^--- page\|^graph " && fail "$command: shown from a file cut short: $out"
  echo "$out" | grep -q "Unable to create temporary file.* $scratch/rt/qorv-run-[0-9]*: File too large Try changing" ||
    fail "$command: no message naming the folder and the reason: $out"
done
out=$(limited --script "$scratch/close.script" --slot 5=1 --slot 10=2 --char "3=COR LC LY" --request 3)
echo "$out" | grep -q "^--- page" || fail "a short page is not shown: $out"

# 3. Save As of the whole data set as CSV on that file system: the save names the limit,
# the file it would have replaced keeps its bytes, and nothing is left beside it. To a new
# name it says that no file was made, and none is.
mkdir "$scratch/saved"
printf 'kept\n' > "$scratch/saved/us.csv"
printf 'strict\nstring "observations to be saved" -> "1960Q1 2008Q4"\n' > "$scratch/save.script"
limit_said="(it would be larger than the file-size limit set for this program, ulimit -f): nothing was saved,"
out=$(limited --script "$scratch/save.script" --slot 5=1 --slot 10=3 --slot 11=3 --char "1=$scratch/saved/us.csv" --request 3)
echo "$out" | grep -qF "$limit_said the old file kept." || fail "save: no message: $out"
[ "$(cat "$scratch/saved/us.csv")" = "kept" ] || fail "save: the old file was not kept"
out=$(limited --script "$scratch/save.script" --slot 5=1 --slot 10=3 --slot 11=3 --char "1=$scratch/saved/new.csv" --request 3)
echo "$out" | grep -qF "$limit_said and no file was made." || fail "save to a new name: no message: $out"
[ "$(ls -A "$scratch/saved")" = "us.csv" ] || fail "save: left behind: $(ls -A "$scratch/saved")"
echo "ok"
