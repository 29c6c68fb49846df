#!/usr/bin/env bash
# Our benchmarks beside the peer scripts of this folder, run by hand (never by CI):
#   bash benchmarks/peers/side_by_side.sh [BUILD [ROUNDS [CORE]]]
# BUILD is a build folder configured with -DZELVORIN_BENCHMARKS=ON (default build, relative
# to the source root unless absolute), ROUNDS the number of rounds (default 17), CORE the
# core every run is pinned to with taskset (default 1; CORE=N in the environment works too).
# BEFORE=FOLDER in the environment names a second build folder (an earlier version with the
# same benchmarks) whose figures are taken in the same rounds, for a before/after column.
# Each round runs every benchmark of ours once (CPU time per iteration, MIN_TIME seconds
# each, default 0.5), then every peer script once (gretl; statsmodels and R where
# installed), one after another on the same core, with one thread each. The table gives
# the medians over the rounds, per fit in ms, and ours over the fastest peer.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build}
rounds=${2:-17}
core=${3:-${CORE:-1}}
min_time=${MIN_TIME:-0.5}
absolute() { if [[ $1 = /* ]]; then echo "$1"; else echo "$root/$1"; fi; }
builds=("ours:$(absolute "$build")/benchmarks")
[[ -n ${BEFORE:-} ]] && builds+=("before:$(absolute "$BEFORE")/benchmarks")

# Our benchmarks: program and benchmark name.
ours=(
  "single_equation_benchmark ols_report_and_tests/1200/100"
  "single_equation_benchmark ols_report_and_tests/3000/40"
  "error_models_benchmark exact_ar1_report/3000/5"
  "binary_choice_benchmark probit_page/3000/10"
  "binary_choice_benchmark logit_page/3000/10"
  "nonlinear_benchmark cobb_douglas_report/500"
  "request_road_benchmark var_responses_request"
  "request_road_benchmark sure_request"
  "request_road_benchmark johansen_request"
  "request_road_benchmark ols_request"
  "garch_benchmark garch11_simulated/2000"
)
# Table rows: label | our benchmark | the figures of gretl, statsmodels and R as the peer
# scripts print them (- where that peer has no such task).
rows=(
  "ols_report_and_tests/1200/100|ols_report_and_tests/1200/100|tests_1200x100|-|-"
  "ols_report_and_tests/3000/40|ols_report_and_tests/3000/40|tests_3000x40|-|-"
  "exact_ar1_report/3000/5|exact_ar1_report/3000/5|ar1|-|-"
  "probit_page/3000/10|probit_page/3000/10|probit|probit|probit"
  "logit_page/3000/10|logit_page/3000/10|logit|logit|logit"
  "cobb_douglas_report/500|cobb_douglas_report/500|nls|-|nls"
  "var_responses_request|var_responses_request|var|var|-"
  "sure_request|sure_request|sure|-|-"
  "johansen_request|johansen_request|johansen|johansen|-"
  "ols_request (peers: the ols page)|ols_request|ols_alone_200x4|ols_page_200x4|ols_page_200x4"
  "ols_request (gretl: ols + 4 tests)|ols_request|ols_tests_200x4|-|-"
  "garch11_simulated/2000|garch11_simulated/2000|garch|-|-"
)

command -v gretlcli >/dev/null || { echo "gretlcli not found" >&2; exit 1; }
command -v taskset >/dev/null || { echo "taskset not found" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 not found" >&2; exit 1; }
for build_entry in "${builds[@]}"; do
  for entry in "${ours[@]}"; do
    read -r program _ <<<"$entry"
    [[ -x ${build_entry#*:}/$program ]] ||
      { echo "${build_entry#*:}/$program missing: build it with -DZELVORIN_BENCHMARKS=ON" >&2; exit 1; }
  done
done
for script in ols_tests ar1 binary_choice nonlinear requests garch; do
  [[ -f $here/$script.inp ]] || { echo "$here/$script.inp missing" >&2; exit 1; }
done
statsmodels=yes
/usr/bin/python3 -c 'import statsmodels' 2>/dev/null || { statsmodels=; echo "no statsmodels: its column stays empty" >&2; }
r=yes
command -v Rscript >/dev/null || { r=; echo "no Rscript: its column stays empty" >&2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
samples=$tmp/samples
: >"$samples"
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 TMPDIR=$tmp
cd "$tmp"  # gretl and our pages write their files here

# GARCH per fit is (elapsed of 41 fits - elapsed of 1) / 40: a copy with the loop at 1..1.
sed 's/^loop i=1\.\.41/loop i=1..1/' "$here/garch.inp" >"$tmp/garch_one.inp"

record() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$samples"; }

# Records every "key value" line of a peer's output $2 as side $1 (the statsmodels and R
# scripts print nothing else).
record_all() { awk -v side="$1" 'NF == 2 && $2 ~ /^[0-9.eE+-]+$/ { printf "%s\t%s\t%s\n", side, $1, $2 }' "$2" >>"$samples"; }

# fig = the figure after the word $2 on a line of gretl's output $1, times $3.
figure() {
  fig=$(awk -v k="$2" -v f="$3" '$1 == k && NF == 2 { v = $2 * f; found = 1 } END { if (found) print v; else exit 1 }' "$1") ||
    { echo "no '$2' line in the output of a gretl script, which ends:" >&2; tail -n 20 "$1" >&2; exit 1; }
}

peer() {  # output file, command...
  local out=$1
  shift
  taskset -c "$core" "$@" >"$out" 2>&1 || { echo "$* failed, its output ends:" >&2; tail -n 20 "$out" >&2; exit 1; }
}

for ((round = 1; round <= rounds; ++round)); do
  echo "round $round of $rounds" >&2
  for build_entry in "${builds[@]}"; do
    side=${build_entry%%:*} bin=${build_entry#*:}
    for entry in "${ours[@]}"; do
      read -r program name <<<"$entry"
      taskset -c "$core" "$bin/$program" --benchmark_filter="^$name\$" --benchmark_min_time="$min_time" \
        --benchmark_format=json >"$tmp/ours.json" 2>"$tmp/ours.err" ||
        { echo "$program failed:" >&2; cat "$tmp/ours.err" >&2; exit 1; }
      value=$(python3 - "$tmp/ours.json" "$name" <<'EOF'
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"] == sys.argv[2]]
if len(runs) != 1 or runs[0].get("error_occurred"):
    sys.exit(f"{sys.argv[2]}: no clean run ({runs[0].get('error_message', '') if runs else 'not found'})")
print(runs[0]["cpu_time"] * scale[runs[0]["time_unit"]])
EOF
      )
      record "$side" "$name" "$value"
    done
  done

  peer "$tmp/ols_tests.out" gretlcli -b "$here/ols_tests.inp"  # ms per fit
  for key in tests_1200x100 tests_3000x40 ols_alone_200x4 ols_tests_200x4; do
    figure "$tmp/ols_tests.out" "$key" 1 && record gretl "$key" "$fig"
  done
  peer "$tmp/ar1.out" gretlcli -b "$here/ar1.inp"  # ms per fit
  figure "$tmp/ar1.out" ar1 1 && record gretl ar1 "$fig"
  peer "$tmp/binary.out" gretlcli -b "$here/binary_choice.inp"  # seconds, elapsed / 200 per fit
  figure "$tmp/binary.out" elapsed 5 && record gretl logit "$fig"
  figure "$tmp/binary.out" elapsedp 5 && record gretl probit "$fig"
  peer "$tmp/nonlinear.out" gretlcli -b "$here/nonlinear.inp"  # seconds, elapsed / 200 per fit
  figure "$tmp/nonlinear.out" elapsed 5 && record gretl nls "$fig"
  peer "$tmp/requests.out" gretlcli -b "$here/requests.inp"  # ms per fit
  for key in var sure johansen; do
    figure "$tmp/requests.out" "$key" 1 && record gretl "$key" "$fig"
  done
  peer "$tmp/garch.out" gretlcli -b "$here/garch.inp"  # seconds of 41 fits
  peer "$tmp/garch_one.out" gretlcli -b "$tmp/garch_one.inp"  # seconds of 1
  figure "$tmp/garch.out" elapsed 25 && many=$fig
  figure "$tmp/garch_one.out" elapsed 25 && record gretl garch "$(awk -v a="$many" -v b="$fig" 'BEGIN { print a - b }')"
  if [[ -n $statsmodels ]]; then
    peer "$tmp/statsmodels.out" /usr/bin/python3 "$here/statsmodels_peers.py"  # ms per fit
    record_all statsmodels "$tmp/statsmodels.out"
  fi
  if [[ -n $r ]]; then
    peer "$tmp/r.out" Rscript "$here/r_peers.R"  # ms per fit
    record_all R "$tmp/r.out"
  fi
done

python3 - "$samples" "${rows[@]}" <<'EOF'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    side, key, value = line.rstrip("\n").split("\t")
    values.setdefault((side, key), []).append(float(value))

def median(side, key):
    v = values.get((side, key))
    return statistics.median(v) if v else None

def cell(v, width=10):
    return f"{v:>{width}.4g}" if v is not None else " " * width

rounds = len(values[("ours", sys.argv[2].split("|")[1])])
before = any(side == "before" for side, _ in values)
print(f"medians of {rounds} rounds, CPU ms per fit")
head = f"{'task':<36} |" + (f" {'before':>10} |" if before else "")
head += f" {'ours':>10} | {'gretl':>10} | {'statsmod.':>10} | {'R':>10} | {'ours/best':>9}"
head += f" | {'ours/bef.':>9}" if before else ""
print(head)
print("-" * len(head))
for row in sys.argv[2:]:
    label, key, *peer_keys = row.split("|")
    ours = median("ours", key)
    peers = [None if k == "-" else median(side, k) for side, k in zip(("gretl", "statsmodels", "R"), peer_keys)]
    known = [p for p in peers if p is not None]
    line = f"{label:<36} |" + (f" {cell(median('before', key))} |" if before else "")
    line += f" {cell(ours)} | " + " | ".join(cell(p) for p in peers)
    line += f" | {cell(ours / min(known), 9) if known else ' ' * 9}"
    if before:
        was = median("before", key)
        line += f" | {cell(ours / was, 9) if was else ' ' * 9}"
    print(line)
print("ours/best: our time over the fastest peer's (below 1: ours faster)")
EOF
