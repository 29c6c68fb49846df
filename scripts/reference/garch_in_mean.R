# The in-mean models GARCH-M(1,1), AGARCH-M(1,1) and EGARCH-M(1,1) on the simulated GARCH
# series of tests/reference/garch: YN on INPT, lags "1 ; 1", normal errors, sample rows
# 2..1001 (cases GM, AM, EM). Run from the repository root:
#   Rscript scripts/reference/garch_in_mean.R
# Writes tests/reference/garch/in_mean_expected.csv (CI never runs this script).
#
# The likelihood as the program defines it, written out here independently, with
# e(t) = y(t) - b x(t) - d h(t) and l(t) = -0.5 (log 2 pi + log h(t) + e(t)^2 / h(t))
# summed over the 1000 sample rows:
#   GM  h(t) = c + a e(t-1)^2 + g h(t-1)
#   AM  s(t) = c + a |e(t-1)| + g s(t-1),  h(t) = s(t)^2
#   EM  log h(t) = c + a z(t-1) + b1 (|z(t-1)| - sqrt(2/pi)) + g log h(t-1),  z = e / s
# Before the sample (row 1): s = s0 = sqrt(RSS/(n-k)) of least squares over the sample,
# h = s0^2, and e = y - b x - d s0^2 from the data there.
# The maximum: BFGS, then Newton steps (Hessian from central differences of the gradient)
# to a gradient below 1e-6. Scores: analytic for GM; for AM and EM five-point central
# differences of l(t) (steps 1e-4 max(1, |theta|)).
# Standard errors: sqrt(diag((S'S)^-1)), S the 1000 x m per-observation scores.
# Tolerances: 3 times (1-2-5 ceiling, floor 1e-9 relative) the largest distance from the
# maximum of the points where the outer-product iteration (central-difference scores with
# steps 0.001|theta|, 0.0001 at 0; damping rule; halving safeguard; convergence on the step
# taken) stops with damping 0.01 and 1.0 from the estimator's start: b = OLS, d = 0, the
# constant at 0.5 (GM), 0.7071067811865476 (AM) or -1.3862943611198906 (EM), the MA
# coefficient of GM and AM and the ABS MA coefficient of EM at 0.1, the others 0.
# gretl 2022c's mle of the same likelihoods (garch_in_mean.inp) agrees: LL to 1e-10, estimates to
# 2e-5 and standard errors to 1e-5 relative (the gap is its BFGS stopping rule).
out_root <- Sys.getenv("REFERENCE_OUT", "tests/reference")  # where the file is written
dir.create(file.path(out_root, "garch"), showWarnings = FALSE, recursive = TRUE)
data <- read.csv("tests/reference/garch/data.csv")
rows <- 1:1001                      # row 1 is the pre-sample row
y <- data$YN[rows]; x <- data$INPT[rows]
n <- 1000
ols <- lm.fit(cbind(x[-1]), y[-1])
s0 <- sqrt(sum(ols$residuals^2) / (n - 1))
mean_abs <- sqrt(2 / pi)

garch_m_terms <- function(th, scores = FALSE) {
  b <- th[1]; d <- th[2]; c <- th[3]; a <- th[4]; g <- th[5]
  h <- numeric(1001); e <- numeric(1001)
  Dh <- matrix(0, 1001, 5); De <- matrix(0, 1001, 5)   # dh/dtheta, de/dtheta
  h[1] <- s0^2; e[1] <- y[1] - b * x[1] - d * s0^2
  De[1, ] <- c(-x[1], -s0^2, 0, 0, 0)
  for (t in 2:1001) {
    h[t] <- c + a * e[t - 1]^2 + g * h[t - 1]
    if (!is.finite(h[t]) || h[t] <= 1e-22) return(NULL)
    e[t] <- y[t] - b * x[t] - d * h[t]
    if (scores) {
      Dh[t, ] <- c(0, 0, 1, e[t - 1]^2, h[t - 1]) + 2 * a * e[t - 1] * De[t - 1, ] + g * Dh[t - 1, ]
      De[t, ] <- c(-x[t], -h[t], 0, 0, 0) - d * Dh[t, ]
    }
  }
  l <- -0.5 * (log(2 * pi) + log(h[-1]) + e[-1]^2 / h[-1])
  if (!scores) return(l)
  (-0.5 / h[-1] + 0.5 * e[-1]^2 / h[-1]^2) * Dh[-1, ] - (e[-1] / h[-1]) * De[-1, ]
}

agarch_m_terms <- function(th) {
  b <- th[1]; d <- th[2]; c <- th[3]; a <- th[4]; g <- th[5]
  s <- numeric(1001); e <- numeric(1001)
  s[1] <- s0; e[1] <- y[1] - b * x[1] - d * s0^2
  for (t in 2:1001) {
    s[t] <- c + a * abs(e[t - 1]) + g * s[t - 1]
    if (!is.finite(s[t]) || s[t] <= 1e-22) return(NULL)
    e[t] <- y[t] - b * x[t] - d * s[t]^2
  }
  h <- s[-1]^2
  -0.5 * (log(2 * pi) + log(h) + e[-1]^2 / h)
}

egarch_m_terms <- function(th) {
  b <- th[1]; d <- th[2]; c <- th[3]; a <- th[4]; b1 <- th[5]; g <- th[6]
  h <- numeric(1001); e <- numeric(1001)
  h[1] <- s0^2; e[1] <- y[1] - b * x[1] - d * s0^2
  for (t in 2:1001) {
    z <- e[t - 1] / sqrt(h[t - 1])
    h[t] <- exp(c + a * z + b1 * (abs(z) - mean_abs) + g * log(h[t - 1]))
    if (!is.finite(h[t]) || h[t] <= 1e-22) return(NULL)
    e[t] <- y[t] - b * x[t] - d * h[t]
  }
  -0.5 * (log(2 * pi) + log(h[-1]) + e[-1]^2 / h[-1])
}

five_point_scores <- function(terms) function(th) {
  sapply(seq_along(th), function(i) {
    s <- 1e-4 * max(1, abs(th[i]))
    at <- function(k) { p <- th; p[i] <- th[i] + k * s; terms(p) }
    (at(-2) - 8 * at(-1) + 8 * at(1) - at(2)) / (12 * s)
  })
}

ceil125 <- function(v) {
  e <- floor(log10(v))
  for (m in c(1, 2, 5, 10)) if (m * 10^e >= v * (1 - 1e-12)) return(m * 10^e)
}

one_case <- function(id, title, terms, scores, names, start) {
  m <- length(start)
  ll <- function(th) { l <- terms(th); if (is.null(l)) -Inf else sum(l) }
  grad <- function(th) colSums(scores(th))
  o <- optim(start, function(th) { v <- ll(th); if (is.finite(v)) -v else 1e10 },
             function(th) -grad(th), method = "BFGS", control = list(maxit = 5000, reltol = 1e-15))
  th <- o$par
  for (it in 1:30) {
    H <- sapply(1:m, function(i) {
      s <- 1e-6 * max(1, abs(th[i])); up <- th; dn <- th; up[i] <- th[i] + s; dn[i] <- th[i] - s
      (grad(up) - grad(dn)) / (2 * s)
    })
    step <- -solve((H + t(H)) / 2, grad(th))
    th <- th + step
    if (max(abs(step)) < 1e-11) break
  }
  stopifnot(max(abs(grad(th))) < 1e-6)
  V <- solve(crossprod(scores(th)))

  # The outer-product iteration, to measure where a faithful implementation stops.
  fd_scores <- function(p) {
    sapply(1:m, function(i) {
      d <- if (p[i] == 0) 1e-4 else 1e-3 * abs(p[i])
      up <- p; dn <- p; up[i] <- p[i] + d; dn[i] <- p[i] - d
      (terms(up) - terms(dn)) / (2 * d)
    })
  }
  iterate <- function(damping) {
    p <- start; cd <- damping; old <- NA
    for (it in 1:40) {
      cur <- ll(p)
      if (it > 1) cd <- if (cur >= old) min(1.5 * cd, 2) else max(0.5 * cd, 0.1)
      Sf <- fd_scores(p)
      dir <- drop(solve(crossprod(Sf), colSums(Sf)))
      lam <- cd; ok <- FALSE
      for (hv in 0:30) {
        cand <- p + lam * dir
        if (ll(cand) >= cur) { ok <- TRUE; break }
        lam <- lam / 2
      }
      if (!ok) { if (it > 1 && abs(cur - old) <= 1e-5) break else stop(id, ": no uphill step") }
      change <- ll(cand) - cur
      p <- cand; old <- cur
      if ((it == 1 || abs(change) <= 1e-5) && sum(abs(lam * dir)) < 1e-5 * m) break
    }
    stopifnot(max(abs(p - th)) < 1e-3)
    list(theta = p, V = solve(crossprod(fd_scores(p))), iterations = it)
  }
  stops <- lapply(c(0.01, 1.0), iterate)
  cat(id, "iterations:", sapply(stops, function(s) s$iterations), " LL", sprintf("%.10f", ll(th)), "\n")

  out <- data.frame()
  add <- function(q, value, others) {
    tol <- max(1e-9, ceil125(max(3 * max(abs(others - value)) / abs(value), 1e-300)))
    out <<- rbind(out, data.frame(case = id, quantity = q, value = sprintf("%.17g", value),
                                  tolerance = format(tol, scientific = TRUE), tol_kind = "rel",
                                  reading = "favoured",
                                  definition = paste0(title, "; whole sample 1000 obs; before it s = s0 and e from the data"),
                                  peer = "explicit in R (scripts/reference/garch_in_mean.R); gretl 2022c mle of the same likelihood (garch_in_mean.inp) agrees: LL to 1e-10 and estimates to 2e-5 relative (its BFGS stopping rule)"))
  }
  for (i in 1:m) {
    add(paste0("coef:", names[i]), th[i], sapply(stops, function(s) s$theta[i]))
    add(paste0("se:", names[i]), sqrt(V[i, i]), sapply(stops, function(s) sqrt(s$V[i, i])))
  }
  add("LL", ll(th), sapply(stops, function(s) ll(s$theta)))
  add("S0", s0, s0)
  out
}

b0 <- unname(ols$coefficients)
plain <- c("INPT", "In Mean", "GARCH cons.", "MA lag 1", "AR lag 1")
out <- rbind(
  one_case("GM", "GARCH-M(1;1) YN on INPT normal", garch_m_terms, function(th) garch_m_terms(th, TRUE), plain,
           c(b0, 0, 0.5, 0.1, 0)),
  one_case("AM", "AGARCH-M(1;1) YN on INPT normal", agarch_m_terms, five_point_scores(agarch_m_terms), plain,
           c(b0, 0, 0.7071067811865476, 0.1, 0)),
  one_case("EM", "EGARCH-M(1;1) YN on INPT normal", egarch_m_terms, five_point_scores(egarch_m_terms),
           c("INPT", "In Mean", "GARCH cons.", "MA lag 1", "ABS MA lag 1", "AR lag 1"),
           c(b0, 0, -1.3862943611198906, 0, 0.1, 0)))
write.csv(out, file.path(out_root, "garch/in_mean_expected.csv"), row.names = FALSE, quote = FALSE)
print(out[, 1:4])
