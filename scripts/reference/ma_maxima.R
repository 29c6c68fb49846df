#!/usr/bin/env Rscript
## Regenerates tests/reference/ma-maxima/: the data files lh.csv, usaccdeaths.csv,
## wpi1.csv, co2.csv and noise.csv, cases.csv and expected.csv.
##
##   Rscript scripts/reference/ma_maxima.R
##
## Regressions with MA errors on series nobody tuned the estimator to, each at the
## maximum of the exact likelihood that R's arima(..., method = "ML") reaches from
## several starts at a tight tolerance.  Data: R's datasets lh, USAccDeaths and co2;
## the US wholesale price index wpi1 (quarterly 1960Q1-1990Q4) from statsmodels'
## test results file results_wpi1_ar3_stata.csv (Debian python3-statsmodels;
## $WPI1_CSV for another copy); first differences of simulated white noise, whose
## MA(1) maximum is at the unit root.  Needs R with numDeriv.  A few seconds.
##
## arima does not keep the MA polynomial invertible, and the exact likelihood of a
## polynomial equals that of its invertible twin (every root inside the unit circle
## moved to its reciprocal; the regression coefficients and the concentrated
## likelihood are the same, the innovation variance changes).  Each case gives R's own
## maximum (reading "alternative" where it is not invertible) and the twin
## (reading "favoured": the representation the estimator prints), with the log-
## likelihood of arima with the twin's MA parameters fixed.

source(file.path(dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))),
                 "reference_setup.R"))
outdir <- set_dir("ma-maxima")

## ------------------------------------------------------------- data
find_wpi1 <- function() {
  env <- Sys.getenv("WPI1_CSV")
  if (nzchar(env)) return(env)
  known <- "/usr/lib/python3/dist-packages/statsmodels/tsa/statespace/tests/results/results_wpi1_ar3_stata.csv"
  if (file.exists(known)) return(known)
  stop("results_wpi1_ar3_stata.csv not found: install python3-statsmodels or set WPI1_CSV")
}
quarters <- function(y0, n) sprintf("%dQ%d", y0 + (0:(n - 1)) %/% 4, (0:(n - 1)) %% 4 + 1)
months <- function(y0, n) sprintf("%dM%d", y0 + (0:(n - 1)) %/% 12, (0:(n - 1)) %% 12 + 1)

lh <- as.numeric(datasets::lh)
ud <- as.numeric(datasets::USAccDeaths)
co <- as.numeric(datasets::co2)
## the file has CR line ends; its wpi column is the index as published (one decimal)
wraw <- strsplit(gsub("\r", "\n", paste(readLines(find_wpi1(), warn = FALSE), collapse = "\n")), "\n")[[1]]
wraw <- read.csv(text = wraw[nzchar(wraw)], stringsAsFactors = FALSE)
stopifnot(nrow(wraw) == 124, wraw$t[1] == "1960q1", wraw$t[124] == "1990q4")
wpi <- as.numeric(wraw$wpi)
## over-differenced white noise: the MA(1) maximum lies at the unit root -1
set.seed(7)
dnoise <- diff(rnorm(121))

data_files <- list(
  lh.csv = data.frame(obs = as.character(seq_along(lh)), INPT = "1", LH = sprintf("%.1f", lh)),
  usaccdeaths.csv = data.frame(obs = months(1973, length(ud)), INPT = "1", T = as.character(seq_along(ud)),
                               DEATHS = sprintf("%.0f", ud)),
  wpi1.csv = data.frame(obs = quarters(1960, length(wpi)), INPT = "1", T = as.character(seq_along(wpi)),
                        WPI = sprintf("%.1f", wpi)),
  co2.csv = data.frame(obs = months(1959, length(co)), INPT = "1", CO2 = sprintf("%.2f", co),
                       DCO2 = c("NA", sprintf("%.2f", diff(co)))),
  noise.csv = data.frame(obs = as.character(seq_along(dnoise)), INPT = "1", DNOISE = sprintf("%.10f", dnoise))
)
frames <- lapply(names(data_files), function(f) write_data(data_files[[f]], file.path(outdir, f)))
names(frames) <- names(data_files)

## ------------------------------------------------------------- cases
mk <- function(id, file, dep, regs, from, to, lags, title)
  list(id = id, file = file, dep = dep, regs = regs, from = from, to = to, lags = lags, title = title)
cases <- list(
  mk("LH_MA14", "lh.csv", "LH", "INPT", "1", "48", c(1, 4), "lh on INPT; MA errors at lags 1 4"),
  mk("UAD_MA12", "usaccdeaths.csv", "DEATHS", c("INPT", "T"), "1973M1", "1978M12", 12,
     "USAccDeaths on INPT T; MA error at lag 12"),
  mk("WPI_MA123", "wpi1.csv", "WPI", c("INPT", "T"), "1960Q1", "1990Q4", 1:3,
     "wpi1 on INPT T; MA errors at lags 1 2 3"),
  mk("WPI_MA4812", "wpi1.csv", "WPI", c("INPT", "T"), "1960Q1", "1990Q4", c(4, 8, 12),
     "wpi1 on INPT T; MA errors at lags 4 8 12"),
  mk("CO2D_MA1", "co2.csv", "DCO2", "INPT", "1959M2", "1997M12", 1,
     "first difference of co2 on INPT; MA(1) errors"),
  mk("NOISE_MA1", "noise.csv", "DNOISE", "INPT", "1", "120", 1,
     "first difference of Gaussian white noise (set.seed(7); rnorm(121)) on INPT; MA(1) errors at the unit root")
)

## the data of a case as R reads it from the committed file
case_data <- function(cs) {
  d <- frames[[cs$file]]
  rows <- match(cs$from, d$obs):match(cs$to, d$obs)
  list(y = as.numeric(d[[cs$dep]][rows]), X = as.matrix(d[rows, cs$regs, drop = FALSE]))
}

ma_full <- function(theta, lags) { v <- numeric(max(lags)); v[lags] <- theta; v }

## The exact profile log-likelihood (b and sigma^2 concentrated out) written out: the
## Toeplitz covariance of the MA errors, its Cholesky factor, GLS by lm.fit.  Where a
## pair of roots lies within 1e-5 of the unit circle the likelihood is flat enough that
## arima's quasi-Newton stops up to 1e-6 short; Newton steps on this function (numDeriv
## derivatives) finish the climb.
profile_loglik <- function(y, X, lags, theta) {
  n <- length(y); a <- c(1, ma_full(theta, lags)); q <- length(a) - 1
  g <- vapply(0:q, function(h) sum(a[1:(q + 1 - h)] * a[(1 + h):(q + 1)]), 0)
  C <- chol(toeplitz(c(g, rep(0, n - q - 1))))
  f <- lm.fit(backsolve(C, X, transpose = TRUE), backsolve(C, y, transpose = TRUE))
  S <- sum(f$residuals^2)
  list(loglik = -0.5 * n * (log(2 * pi * S / n) + 1) - sum(log(diag(C))), beta = unname(f$coefficients))
}
newton_climb <- function(f, x) {
  x <- optim(x, function(t) -f(t), method = if (length(x) == 1) "BFGS" else "Nelder-Mead",
             control = list(reltol = 1e-16, maxit = 20000))$par
  fx <- f(x)
  for (i in 1:50) {
    g <- numDeriv::grad(f, x); H <- numDeriv::hessian(f, x)
    st <- tryCatch(-solve(H, g), error = function(e) NULL)
    if (is.null(st) || sum(-g * st) < 1e-14) break
    for (h in 2^-(0:20)) { fn <- f(x + h * st); if (is.finite(fn) && fn > fx) break }
    if (!(fn > fx)) break
    x <- x + h * st; fx <- fn
  }
  x
}

## x rounded up to one significant digit
round_up <- function(x) { e <- 10^floor(log10(x)); ceiling(x / e * (1 - 1e-12)) * e }

## the exact log-likelihood (sigma^2 concentrated out) with every parameter fixed
loglik_at <- function(y, X, lags, theta, beta)
  arima(y, order = c(0, 0, max(lags)), xreg = X, include.mean = FALSE, method = "ML",
        transform.pars = FALSE, fixed = c(ma_full(theta, lags), beta))$loglik

fit_ma <- function(y, X, lags, theta0) {
  q <- max(lags)
  free <- rep(NA_real_, q)
  free[setdiff(seq_len(q), lags)] <- 0
  b0 <- unname(lm.fit(X, y)$coefficients)
  tryCatch(arima(y, order = c(0, 0, q), xreg = X, include.mean = FALSE, method = "ML",
                 transform.pars = FALSE, fixed = c(free, rep(NA, ncol(X))),
                 init = c(ma_full(theta0, lags), b0),
                 optim.control = list(maxit = 5000, reltol = 1e-15)),
           error = function(e) NULL)
}

## the invertible polynomial with the same autocovariances (roots reflected)
invertible_twin <- function(theta, lags) {
  a <- c(1, ma_full(theta, lags))
  z <- polyroot(a)
  inside <- Mod(z) < 1
  if (!any(inside)) return(theta)
  z[inside] <- 1 / Conj(z[inside])
  p <- 1
  for (r in z) p <- c(p, 0) - c(0, p) / r      # product of (1 - L / r)
  p <- Re(p)
  if (max(0, abs(p[-1][-lags])) >= 1e-9 * max(1, abs(p))) return(NULL)  # outside the lag list
  p[-1][lags]
}

starts <- function(lags) {
  p <- length(lags)
  list(rep(0, p), rep(0.3, p), rep(-0.3, p), 0.6 * (-1)^(seq_len(p) + 1), rep(0.9, p), rep(1.5, p))
}

rows <- list(); case_rows <- list()
add <- function(id, quantity, value, tol, tol_kind, reading, definition, peer) {
  rows[[length(rows) + 1]] <<- data.frame(case = id, quantity = quantity, value = value,
                                          kind = if (tol == 0) "int" else "num", tolerance = tol,
                                          tol_kind = tol_kind, reading = reading, definition = definition,
                                          peer = peer, stringsAsFactors = FALSE)
}
peer_max <- "R stats::arima(method = 'ML'; transform.pars = FALSE; reltol 1e-15) from six starts; the largest loglik"
peer_twin <- paste("R stats::arima(method = 'ML'; every parameter fixed)$loglik at the invertible twin of arima's maximum",
                   "after Newton steps (numDeriv) on the written-out exact profile likelihood")
peer_gls <- "R lm.fit on the Cholesky-whitened data at the MA parameters of the maximum"

for (cs in cases) {
  d <- case_data(cs)
  n <- length(d$y); lags <- cs$lags
  fits <- lapply(starts(lags), function(s) fit_ma(d$y, d$X, lags, s))
  twins <- lapply(fits, function(f) if (is.null(f)) NULL else invertible_twin(unname(coef(f)[lags]), lags))
  ll <- vapply(fits, function(f) if (is.null(f)) -Inf else f$loglik, 0)
  admissible <- !vapply(twins, is.null, TRUE)
  best <- fits[[which(admissible)[which.max(ll[admissible])]]]
  theta <- unname(coef(best)[lags])
  twin0 <- invertible_twin(theta, lags)
  prof <- function(t) { if (is.null(invertible_twin(t, lags))) return(-Inf); profile_loglik(d$y, d$X, lags, t)$loglik }
  if (abs(prof(twin0) - best$loglik) > 1e-7) stop(cs$id, ": the written-out likelihood differs from arima's")
  twin <- newton_climb(prof, twin0)
  climbed <- prof(twin) - best$loglik
  beta <- profile_loglik(d$y, d$X, lags, twin)$beta
  tf <- loglik_at(d$y, d$X, lags, twin, beta)
  if (abs(tf - prof(twin)) > 1e-9) stop(cs$id, ": arima and the written-out likelihood differ at the twin")
  ## parameter tolerances: the half-widths of the region where the likelihood is within
  ## 1e-7 (the LL row's tolerance) of the maximum, at least 1e-5 relative
  V <- solve(-numDeriv::hessian(prof, twin))
  tol_ma <- pmax(1e-5, round_up(sqrt(2e-7 * diag(V)) / abs(twin)))
  flipped <- max(abs(twin0 - theta)) > 1e-12
  cat(sprintf("%-10s n %3d  LL %.9f (starts: %s)  twin LL %.9f (Newton climbed %.2g; tolerances %s)%s\n", cs$id, n, best$loglik,
              paste(sprintf("%.4f%s", ll, ifelse(admissible, "", "*")), collapse = " "), tf, climbed,
              paste(format(tol_ma), collapse = " "),
              if (flipped) "  roots flipped" else ""))
  labels_ma <- sprintf("E(-%d)", lags)
  add(cs$id, "N", n, 0, "abs", "definite", "observations used", "rule")
  add(cs$id, "LL", tf, 1e-7, "abs", "definite",
      "the largest exact log-likelihood (sigma^2 and b concentrated out)", peer_twin)
  add(cs$id, "LL_ARIMA", best$loglik, 1e-7, "abs", "extra",
      "the largest log-likelihood arima reached (short of LL by what the Newton steps climbed)", peer_max)
  if (any(!admissible & ll > best$loglik + 1e-6))
    add(cs$id, "LL_OUTSIDE", max(ll[!admissible]), 1e-6, "abs", "extra",
        "a higher exact log-likelihood at a non-invertible point whose invertible twin needs lags outside the list",
        peer_max)
  for (j in seq_along(lags)) {
    add(cs$id, paste0("coef:", labels_ma[j]), twin[j], tol_ma[j], "rel", "favoured",
        "MA parameter of the invertible representation of the maximum; u = e + theta e(-lag)", peer_twin)
    if (flipped)
      add(cs$id, paste0("arima:", labels_ma[j]), theta[j], 1e-5, "rel", "alternative",
          "MA parameter of R's maximum (not invertible; the same likelihood as its twin)", peer_max)
  }
  for (j in seq_along(cs$regs))
    add(cs$id, paste0("coef:", cs$regs[j]), beta[j], 1e-5, "rel", "definite",
        "regression coefficient at the maximum (the same for the twin)", peer_gls)
  case_rows[[length(case_rows) + 1]] <- data.frame(
    case = cs$id, data = cs$file, dependent = cs$dep, regressors = paste(cs$regs, collapse = " "),
    error_lags = paste(lags, collapse = " "), sample_start = cs$from, sample_end = cs$to, n = n,
    roots_flipped = if (flipped) "yes" else "no", description = cs$title, stringsAsFactors = FALSE)
}

write_expected(do.call(rbind, rows), file.path(outdir, "expected.csv"))
cl <- do.call(rbind, case_rows)
writeLines(c(paste(names(cl), collapse = ","), apply(cl, 1, function(r) paste(csv_text(trimws(r)), collapse = ","))),
           file.path(outdir, "cases.csv"))
cat(sprintf("wrote %d rows to %s\n", length(rows), file.path(outdir, "expected.csv")))
