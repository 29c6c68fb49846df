# A monthly data set where one cointegrating vector is strongly identified (the largest
# Johansen eigenvalue far above the others), with R's urca values for the restriction
# LPRICE = 0 on it.
#
# The data are simulated (seed 17): LINC and LPRICE random walks with drift, LCONS
# 0.9 LINC + 0.01 LPRICE - 0.3 plus an AR(1) error, 302 months from 2000M1. The case:
# LCONS LINC LPRICE, VAR(2), unrestricted intercepts (case 3), r = 1, sample 2000M3-2025M2
# (n = 300), restrictions A1=1; A3=0 (over-identified by one).
# Run from the repository root after restricted_cv.R, which writes expected.csv afresh:
#   Rscript scripts/reference/restricted_cv_monthly.R
# Needs the urca package. Writes restricted-cv/monthly/data.csv and cases.csv and appends
# case M1 to restricted-cv/expected.csv, under $REFERENCE_OUT when set, else under
# tests/reference (CI never runs this script).
#
# Quantities: LR and DF of the restrictions (blrtest with H spanning b3 = 0), the vector
# normalised on LCONS (BETA:i:1), and LL, the restricted log-likelihood: the log-likelihood
# of rank 1, -(n/2) (m (1 + ln 2 pi) + ln det(S00/n) + ln(1 - lambda_1)), less LR / 2.
suppressPackageStartupMessages(library(urca))
out_root <- Sys.getenv("REFERENCE_OUT", "tests/reference")  # where the files are written
folder <- file.path(out_root, "restricted-cv/monthly")
expected_file <- file.path(out_root, "restricted-cv/expected.csv")

set.seed(17)
T <- 302
linc <- cumsum(c(4.6, 0.002 + rnorm(T - 1, 0, 0.006)))
lprice <- cumsum(c(4.0, 0.0025 + rnorm(T - 1, 0, 0.003)))
u <- numeric(T)
for (t in 2:T) u[t] <- 0.4 * u[t - 1] + rnorm(1, 0, 0.004)
lcons <- -0.3 + 0.9 * linc + 0.01 * lprice + u
obs <- sprintf("%dM%d", 2000 + (seq_len(T) - 1) %/% 12, (seq_len(T) - 1) %% 12 + 1)
dir.create(folder, showWarnings = FALSE, recursive = TRUE)
writeLines(c("obs,LCONS,LINC,LPRICE",
             sprintf("%s,%.11g,%.11g,%.11g", obs, lcons, linc, lprice)),
           file.path(folder, "data.csv"))
writeLines(c("case,det_case,endogenous_I1,exogenous_I1,I0,order,sample_start,sample_end,n,k,kreg,chosen_r,horizon,description",
             "M1,3,LCONS LINC LPRICE,,,2,2000M3,2025M2,300,3,4,1,12,simulated monthly data; case 3; VAR(2); r = 1"),
           file.path(folder, "cases.csv"))

# The values from the file as written.
raw <- read.csv(file.path(folder, "data.csv"))
z <- as.matrix(raw[, c("LCONS", "LINC", "LPRICE")])
jo <- ca.jo(z, ecdet = "none", type = "eigen", K = 2, spec = "longrun")
n <- nrow(jo@Z0)
m <- 3
stopifnot(n == 300)
test <- blrtest(jo, H = cbind(c(1, 0, 0), c(0, 1, 0)), r = 1)
beta <- test@V[, 1] / test@V[1, 1]
S00 <- crossprod(jo@R0)
ll_rank1 <- -(n / 2) * (m * (1 + log(2 * pi)) + log(det(S00 / n)) + log(1 - jo@lambda[1]))
rows <- data.frame(
  case = "M1",
  quantity = c("LL", "LR", "DF", "BETA:1:1", "BETA:2:1", "BETA:3:1"),
  value = sprintf("%.17g", c(ll_rank1 - test@teststat / 2, test@teststat, test@pval[2], beta[1], 0, 0)),
  tolerance = c(1e-9, 1e-6, 0, 1e-6, 1e-6, 1e-6),
  tol_kind = c("rel", "abs", "abs", "abs", "abs", "abs"),
  reading = "definite",
  definition = c("restricted log-likelihood: rank-1 log-likelihood less LR / 2",
                 "likelihood-ratio statistic of the restrictions", "its degrees of freedom",
                 "element i of restricted vector j", "element i of restricted vector j",
                 "element i of restricted vector j"),
  peer = "urca blrtest")
rows$value[5] <- sprintf("%.17g", beta[2])
# Appended as lines: the file's other rows hold unquoted commas in their definitions.
kept <- grep("^M1,", readLines(expected_file), value = TRUE, invert = TRUE)
writeLines(c(kept, do.call(paste, c(rows, sep = ","))), expected_file)
cat("wrote", folder, "and case M1 of", expected_file, "\n")
