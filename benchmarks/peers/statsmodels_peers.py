# Peer timings for the benchmarks beside this folder, with statsmodels (Debian's
# python3-statsmodels, one BLAS thread), pinned to one core (taskset -c N). Never run by CI.
# CPU time per fit in ms, each task fitted once and then 50 to 200 times:
#   logit, probit: 3000 observations of an intercept and nine regressors, the fit alone
#     (its summary would add more than the fit costs), as logit_page/3000/10 and
#     probit_page/3000/10;
#   ols_page_200x4: y on an intercept and three regressors, 200 observations, the
#     summary page made as text, as ols_request;
#   var: VAR(2) of four series, 500 observations, orthogonalised responses to horizon 20,
#     as var_responses_request;
#   johansen: five random walks, 500 observations, VAR(2) with an unrestricted constant,
#     as johansen_request.
import time

import numpy as np
import statsmodels.api as sm
from statsmodels.tsa.api import VAR
from statsmodels.tsa.vector_ar.vecm import coint_johansen


def per_fit(fit, fits):
    fit()
    start = time.process_time()
    for _ in range(fits):
        fit()
    return (time.process_time() - start) / fits * 1000.0


rng = np.random.default_rng(7)
n = 3000
x = sm.add_constant(2.0 * (rng.random((n, 9)) - 0.5))
b = np.array([0.2] + [0.5 if j % 2 == 0 else -0.4 for j in range(3, 12)])
y = (x @ b + 1.7 * (rng.random((n, 4)) - 0.5).sum(axis=1) > 0).astype(float)
print("logit", per_fit(lambda: sm.Logit(y, x).fit(disp=0).bse, 50))
print("probit", per_fit(lambda: sm.Probit(y, x).fit(disp=0).bse, 50))

x4 = sm.add_constant(rng.standard_normal((200, 3)))
y4 = x4 @ [1.0, 0.5, -0.3, 0.2] + rng.standard_normal(200)
print("ols_page_200x4", per_fit(lambda: sm.OLS(y4, x4).fit().summary().as_text(), 200))

v = rng.standard_normal((500, 4))
print("var", per_fit(lambda: VAR(v).fit(2).irf(20).orth_irfs, 100))

w = np.cumsum(rng.standard_normal((500, 5)), axis=0)
print("johansen", per_fit(lambda: coint_johansen(w, 0, 1), 200))
