# Peer timings for the benchmarks beside this folder, with R (Debian's r-base-core, its
# reference BLAS), pinned to one core (taskset -c N). Never run by CI.
# CPU time per fit in ms, each task fitted once and then 20 to 200 times:
#   logit, probit: glm on 3000 observations of an intercept and nine regressors, the fit
#     alone, as logit_page/3000/10 and probit_page/3000/10;
#   nls: Cobb-Douglas Y = A*K^B*L^G on 500 observations from A = 1, B = G = 0.5, the fit
#     alone, as cobb_douglas_report/500;
#   ols_page_200x4: lm of y on an intercept and three regressors, 200 observations, its
#     summary printed to text, as ols_request.
per_fit <- function(fit, fits) {
  fit()
  start <- sum(proc.time()[c("user.self", "sys.self")])
  for (i in seq_len(fits)) fit()
  (sum(proc.time()[c("user.self", "sys.self")]) - start) / fits * 1000
}
say <- function(key, value) cat(key, format(value, digits = 6), "\n")

set.seed(7)
n <- 3000
x <- matrix(2 * (runif(n * 9) - 0.5), n, 9)
b <- ifelse((3:11) %% 2 == 0, 0.5, -0.4)
noise <- rowSums(matrix(runif(n * 4) - 0.5, n, 4))
d <- data.frame(y = as.numeric(0.2 + x %*% b + 1.7 * noise > 0), x)
say("logit", per_fit(function() glm(y ~ ., family = binomial(link = "logit"), data = d), 20))
say("probit", per_fit(function() glm(y ~ ., family = binomial(link = "probit"), data = d), 20))

set.seed(9)
K <- 6 + 10 * (runif(500) - 0.5)
L <- 6 + 10 * (runif(500) - 0.5)
u <- 0.1 * sqrt(3) * rowSums(matrix(runif(2000) - 0.5, 500, 4))
Y <- 2 * K^0.3 * L^0.6 * exp(u)
say("nls", per_fit(function() nls(Y ~ A * K^B * L^G, start = list(A = 1, B = 0.5, G = 0.5)), 50))

set.seed(11)
x1 <- rnorm(200); x2 <- rnorm(200); x3 <- rnorm(200)
y4 <- 1 + 0.5 * x1 - 0.3 * x2 + 0.2 * x3 + rnorm(200)
say("ols_page_200x4", per_fit(function() capture.output(print(summary(lm(y4 ~ x1 + x2 + x3)))), 200))
