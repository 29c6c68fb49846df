#!/bin/sh
# Installs the Debian 12 packages the reference generators run on, when missing: R with
# the packages the generators load, gretl with its data, and statsmodels with its
# companions.  check_all.sh runs it first; CI never does.
set -eu
packages="r-base-core gretl gretl-data python3-statsmodels python3-scipy python3-mpmath
python3-pandas r-cran-lmtest r-cran-sandwich r-cran-strucchange r-cran-tseries r-cran-urca
r-cran-mfilter r-cran-aer r-cran-nlme r-cran-numderiv r-cran-systemfit r-cran-fgarch
r-cran-jsonlite r-cran-mass"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing="$missing $p"
done
[ -n "$missing" ] || exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
