# Tolerances of the GT.B case of tests/reference/garch/expected.csv, remade by that set's
# own rule now that the iteration reaches its maximum from the estimator's start.
# Run from the repository root (it uses garch_lib.R and sys_reference_lib.R of this folder,
# base R only; another folder holding them may be given):
#   Rscript scripts/reference/garch_start_tolerances.R [generators folder]
# Writes tests/reference/garch/start_tolerances.csv (CI never runs this script).
#
# The set's rule: 3 times (1-2-5 ceiling, floor 1e-9 relative) the largest deviation from
# the exact maximum of each quantity computed, with the difference-quotient OPG, at the
# point where the difference gradient vanishes and at the points where the emulated
# iteration (convergence on the step taken) stops with damping 0.01 and 1.0, counting only
# stops within 1e-3 of the maximum. From the set's start (MA coefficient 0) both GT.B runs
# stopped at a false maximum, so its tolerances hold the first point only. Here the stops
# from the estimator's start (least squares, c = 0.5, MA 0.1, AR 0, 10 degrees of freedom)
# are measured against the set's exact values; a tolerance is the larger of the set's and
# the one these stops need.
out_root <- Sys.getenv("REFERENCE_OUT", "tests/reference")  # where the file is written
dir.create(file.path(out_root, "garch"), showWarnings = FALSE, recursive = TRUE)
args <- commandArgs(TRUE)
if (length(args) == 0) args <- "scripts/reference"
for (f in c("sys_reference_lib.R", "garch_lib.R")) source(file.path(args[1], f))
data <- read.csv("tests/reference/garch/data.csv")
expected <- read.csv("tests/reference/garch/expected.csv")
expected <- expected[expected$case == "GT.B", ]
case <- list(dep = "YT", regs = "INPT", ma = 1, ar = 1, tdist = TRUE, rows = 2:1001)
st <- garch_setup(data, case, "B")
names <- garch_names(case)
quantities <- function(th, V) {
  m <- length(th); est <- th; se <- sqrt(diag(V))
  est[m] <- 1 / th[m]; se[m] <- est[m]^2 * se[m]        # shown as degrees of freedom
  c(setNames(est, paste0("coef:", names)), setNames(se, paste0("se:", names)), LL = garch_ll(th, st))
}
start <- c(st$ols_coef, 0.5, 0.1, 0, 0.1)
stops <- list()
for (damping in c(0.01, 1.0)) {
  pr <- garch_stated_iteration(st, start, damping, maxit = 200, variant = "step taken")
  stopifnot(!pr$failed, pr$converged)
  stops[[length(stops) + 1]] <- quantities(pr$theta, pr$V)
}
out <- data.frame()
for (qn in names(stops[[1]])) {
  row <- expected[expected$quantity == qn, ]
  stopifnot(nrow(row) == 1, row$tol_kind == "rel")
  dev <- max(vapply(stops, function(p) abs(p[qn] - row$value), numeric(1)))
  stopifnot(dev < 1e-3 * max(1, abs(row$value)))
  tol <- max(row$tolerance, nice_ceiling(max(1e-9, 3 * dev / abs(row$value))))
  out <- rbind(out, data.frame(case = "GT.B", quantity = qn, tolerance = format(tol, scientific = TRUE),
                               tol_kind = "rel"))
}
write.csv(out, file.path(out_root, "garch/start_tolerances.csv"), row.names = FALSE, quote = FALSE)
print(cbind(out, set = sapply(out$quantity, function(q) expected$tolerance[expected$quantity == q])))
