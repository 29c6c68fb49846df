## Where a reference generator reads and writes.  Each generator sources this
## file first, from its own folder:
##   source(file.path(dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE),
##                                                      value = TRUE))), "reference_setup.R"))
## and then has
##   here             the folder of the generators and their shared code;
##   repo_ref         tests/reference/ of the checkout: the committed sets, read only;
##   out_root         where sets are written: $REFERENCE_OUT, else repo_ref;
##   set_dir(name)    out_root/name, created;
##   find_macrodata() statsmodels' macrodata.csv ($MACRODATA_CSV for another copy);
##   write_data(raw, path) a data file of text fields, read back;
##   fmt_num, csv_text, write_expected: the writers of expected.csv.

here <- local({
  me <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
  if (length(me)) dirname(normalizePath(me)) else getwd()
})
repo_ref <- normalizePath(file.path(here, "..", "..", "tests", "reference"), mustWork = FALSE)
out_root <- Sys.getenv("REFERENCE_OUT", repo_ref)

set_dir <- function(name) {
  d <- normalizePath(file.path(out_root, name), mustWork = FALSE)
  dir.create(d, showWarnings = FALSE, recursive = TRUE)
  d
}

find_macrodata <- function() {
  env <- Sys.getenv("MACRODATA_CSV")
  if (nzchar(env)) return(env)
  known <- "/usr/lib/python3/dist-packages/statsmodels/datasets/macrodata/macrodata.csv"
  if (file.exists(known)) return(known)
  py <- Sys.which("python3")
  if (nzchar(py)) {
    p <- system2(py, c("-c", shQuote(paste(
      "import os, statsmodels.datasets.macrodata as m;",
      "print(os.path.join(os.path.dirname(m.__file__), 'macrodata.csv'))"))), stdout = TRUE)
    if (length(p) && file.exists(p[1])) return(p[1])
  }
  stop("macrodata.csv not found; set MACRODATA_CSV")
}

## ------------------------------------------------------------------- output

## a data frame of text fields as a plain CSV data file; returns it read back
write_data <- function(raw, path) {
  writeLines(c(paste(names(raw), collapse = ","),
               apply(raw, 1, function(r) paste(trimws(r), collapse = ","))), path)
  read.csv(path, stringsAsFactors = FALSE)
}

## a number as written: "NA", an integer, a data value (15 digits) or a
## computed value (17 digits, which converts back to the same double)
fmt_num <- function(x, kind) {
  ifelse(is.na(x), "NA",
         ifelse(kind == "int", sprintf("%.0f", x),
                ifelse(kind == "data", sprintf("%.15g", x), sprintf("%.17g", x))))
}

## plain CSV: no quoting, so a comma inside a text becomes ";" and a double
## quote a single one
csv_text <- function(s) gsub('"', "'", gsub(",", ";", s, fixed = TRUE), fixed = TRUE)

## expected.csv: case,quantity,value,tolerance,tol_kind,reading,definition,peer
write_expected <- function(res, path) {
  stopifnot(!any(grepl("[,\"]", c(res$case, res$quantity, res$reading, res$tol_kind))))
  writeLines(c("case,quantity,value,tolerance,tol_kind,reading,definition,peer",
               paste(res$case, res$quantity, fmt_num(res$value, res$kind),
                     sprintf("%.0e", res$tolerance), res$tol_kind, res$reading,
                     csv_text(res$definition), csv_text(res$peer), sep = ",")), path)
}
