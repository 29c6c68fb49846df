#!/bin/sh
# Regenerates every reference set of tests/reference/ with its peer (R, gretl,
# statsmodels) into a scratch folder and compares it with the committed files: every
# word the same, each number within its row's stated tolerance
# (scripts/reference/README.md).  The peers are installed first where missing
# (install-peers.sh).
# Prints one PASS/FAIL line per set and exits non-zero if any set fails.
#
#   scripts/reference/check_all.sh              every set
#   scripts/reference/check_all.sh var nls      the named sets
#   KEEP=1 scripts/reference/check_all.sh ...   keep the scratch folder
#
# Run from anywhere; the committed files are only read.  CI never runs this.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)
cd "$root" || exit 2
sh "$here/install-peers.sh" || { echo "the peers could not be installed" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/reference-check.XXXXXX")
[ -n "${KEEP:-}" ] || trap 'rm -rf "$scratch"' EXIT

all_sets="distributions.csv rng-wichmann-hill.csv nist-linear ols-macro ar-ma nls logit-probit
data-commands formulas single-extra garch var cointegration sure ardl-forecast nls-forecast
nonnested nonnested-general restricted-cv ma-maxima"

R() { Rscript "$@"; }
compare() { /usr/bin/python3 "$here/compare_reference.py" "$@"; }

# generate SET: runs the set's generators with REFERENCE_OUT=$out
generate() {
  case "$1" in
    distributions.csv) R "$here/distributions.R" && /usr/bin/python3 "$here/check_distributions.py" ;;
    rng-wichmann-hill.csv) R "$here/rng_wichmann_hill.R" && /usr/bin/python3 "$here/check_distributions.py" ;;
    nist-linear) R "$here/nist_linear.R" && R "$here/check_nist.R" ;;
    ols-macro) R "$here/ols_macro.R" ;;
    ar-ma) R "$here/ar_ma.R" ;;
    nls) R "$here/nls.R" ;;
    logit-probit) R "$here/logit_probit.R" ;;
    data-commands) R "$here/data_commands.R" && /usr/bin/python3 "$here/check_nist_univariate.py" ;;
    formulas) R "$here/formulas.R" ;;
    single-extra) R "$here/single_extra.R" ;;
    garch) R "$here/garch.R" && R "$here/garch_in_mean.R" && R "$here/garch_start_tolerances.R" ;;
    var) R "$here/var.R" ;;
    cointegration) R "$here/cointegration.R" ;;
    sure) R "$here/sure.R" ;;
    ardl-forecast) R "$here/ardl_forecast.R" ;;
    nls-forecast) R "$here/nonlinear_forecast.R" ;;
    nonnested) R "$here/nonnested.R" ;;
    nonnested-general) R "$here/nonnested_general.R" ;;
    restricted-cv) R "$here/restricted_cv.R" && R "$here/restricted_cv_monthly.R" ;;
    ma-maxima) R "$here/ma_maxima.R" ;;
    *) echo "unknown set $1" >&2; return 2 ;;
  esac
}

# tolerances for the files without a tolerance column of their own (see README.md)
compare_options() {
  case "$1" in
    distributions.csv) echo "--tol distributions.csv=1e-13" ;;
    rng-wichmann-hill.csv) echo "--tol rng-wichmann-hill.csv=1e-14" ;;
    nist-linear) for f in tests/reference/nist-linear/*.csv tests/reference/nist-linear/*/*.csv; do
                   printf ' --exact %s' "${f#tests/reference/nist-linear/}"; done ;;
    *) echo "" ;;
  esac
}

sets=${*:-$all_sets}
failed=0
for set in $sets; do
  out="$scratch/$set"
  mkdir -p "$out"
  start=$(date +%s)
  if ! REFERENCE_OUT="$out" generate "$set" >"$out.log" 2>&1; then
    echo "FAIL $set: the generator stopped (last lines of its output follow)"
    tail -n 15 "$out.log" | sed 's/^/    /'
    failed=$((failed + 1))
    continue
  fi
  # shellcheck disable=SC2046
  if compare "$out/$set" "tests/reference/$set" $(compare_options "$set") >"$out.cmp" 2>&1; then
    echo "PASS $set ($(($(date +%s) - start)) s)"
  else
    echo "FAIL $set: a regenerated value differs from the committed one"
    grep -v '^  ' "$out.cmp" | head -n 40 | sed 's/^/    /'
    failed=$((failed + 1))
  fi
  [ -z "${VERBOSE:-}" ] || sed 's/^/    /' "$out.cmp"
done
[ "$failed" -eq 0 ] && echo "all reference sets reproduced" || echo "$failed set(s) failed"
[ "$failed" -eq 0 ]
