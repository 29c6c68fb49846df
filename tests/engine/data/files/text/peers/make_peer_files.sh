#!/bin/sh
# Writes the files of this folder with the programs economists take their data from, each
# as it writes a table by default: one small undated table of two variables holding
# negatives, 1e-10, 12345678.9 and one missing value each (the second value of cpi, the
# third of gdp), written as the program writes a missing value or an infinity.
# Needs Debian's python3-pandas, r-base-core and gretl. Run it from anywhere.
set -eu
cd "$(dirname "$0")"
here=$(pwd)

"${PYTHON:-/usr/bin/python3}" - <<'PY'
import math
import pandas as pd

def table(gdp_gap, cpi_gap):
    return pd.DataFrame({"gdp": [1000.5, -2.25, gdp_gap, 1e-10, 12345678.9],
                         "cpi": [1.5, cpi_gap, 3.0, -4.0, 5.0]})

table(math.nan, math.nan).to_csv("pandas_default.csv")
table(math.nan, math.nan).to_csv("pandas_no_index.csv", index=False)
table(math.inf, -math.inf).to_csv("pandas_infinities.csv", index=False)
PY

Rscript --vanilla - <<'R'
table <- function(gdp_gap, cpi_gap)
  data.frame(gdp = c(1000.5, -2.25, gdp_gap, 1e-10, 12345678.9),
             cpi = c(1.5, cpi_gap, 3, -4, 5))
write.csv(table(NA, NA), "r_default.csv")
write.csv(table(-Inf, Inf), "r_infinities.csv", row.names = FALSE)
R

cat > gretl_undated.inp <<GRETL
nulldata 5
series gdp = {1000.5; -2.25; NA; 1e-10; 12345678.9}
series cpi = {1.5; NA; 3; -4; 5}
store "$here/gretl_undated.csv" gdp cpi
GRETL
gretlcli -b gretl_undated.inp > /dev/null
rm gretl_undated.inp
