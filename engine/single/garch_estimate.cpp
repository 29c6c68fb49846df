#include "engine/single/garch_estimate.h"

#include <cmath>
#include <optional>

#include "engine/core/lag_lists.h"
#include "engine/core/num/packed_index.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_state.h"
#include "engine/single/garch_iteration.h"
#include "engine/single/least_squares.h"
#include "engine/single/lent_dialogue.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

constexpr int kLagLimit = 100;  // lags must stay below this

/// One lag set: a single 0, or ascending lags of 1..99.
std::optional<std::vector<int>> parse_set(std::string_view text) {
  const core::LagList list = core::PARSELAGS(core::kAnyLags, text, kLagLimit + 1);
  if (list.error || list.lags.empty()) return std::nullopt;
  if (list.lags.size() == 1 && list.lags.front() == 0) return std::vector<int>{};
  for (size_t i = 0; i < list.lags.size(); ++i) {
    if (list.lags[i] < 1 || list.lags[i] >= kLagLimit) return std::nullopt;
    if (i > 0 && list.lags[i] <= list.lags[i - 1]) return std::nullopt;
  }
  return list.lags;
}

/// Whether the rows first..last of the variables hold no missing value.
bool rows_present(const std::vector<int>& variables, int first, int last) {
  for (int t = first; t <= last; ++t)
    for (const int v : variables)
      if (core::data_at(t, v) == limits::kMissing) return false;
  return true;
}

/// The model's data over the sample. Lags that reach before the sample use the data
/// there when it exists; otherwise the sample start moves forward by the largest lag
/// (and the estimation state's sample with it).
GarchData garch_data(const GarchModel& model, const std::vector<int>& variance_variables, double s0) {
  auto& g = core::globals();
  const auto& s = estimation();
  const int largest = std::max(model.ar_lags.empty() ? 0 : model.ar_lags.back(),
                               model.ma_lags.empty() ? 0 : model.ma_lags.back());
  std::vector<int> mean_variables = s.eqvarlist;
  std::vector<int> all = mean_variables;
  all.insert(all.end(), variance_variables.begin(), variance_variables.end());
  if (largest > 0 && !(g.sample_start - largest >= 1 && rows_present(all, g.sample_start - largest, g.sample_start - 1))) {
    g.sample_start += largest;
    load_sample();
  }
  GarchData data;
  data.presample = largest;
  data.s0 = s0;
  const int first = g.sample_start - largest;
  const auto column = [&](int v) {
    std::vector<double> values;
    for (int t = first; t <= g.sample_end; ++t) values.push_back(core::data_at(t, v));
    return values;
  };
  data.y = column(s.eqvarlist.front());
  for (size_t j = 1; j < s.eqvarlist.size(); ++j) data.x.push_back(column(s.eqvarlist[j]));
  for (const int v : variance_variables) data.z.push_back(column(v));
  return data;
}

/// Leaves the estimate in the estimation state: the coefficients with the degrees of
/// freedom in place of their reciprocal, the absolute variance matrix (its row and column
/// of the degrees of freedom by the delta method), residuals, fitted values and the
/// conditional standard deviations.
void store_estimate(const GarchModel& model, const GarchData& data, std::vector<double> theta, const GarchFit& fit) {
  auto& s = estimation();
  const int n = data.observations();
  const int m = static_cast<int>(theta.size());
  std::vector<double> l(static_cast<size_t>(n)), e(static_cast<size_t>(data.rows())), sd(static_cast<size_t>(data.rows()));
  garch_loglik(model, data, theta, l, e, sd);
  std::vector<double> variance = fit.variance;
  if (model.student_t) {
    const double v = 1.0 / theta.back();
    const double jacobian = -v * v;  // dv/dw
    for (int i = 1; i <= m; ++i) variance[static_cast<size_t>(core::PACKEDINDEX(m, i) - 1)] *= jacobian;
    variance[static_cast<size_t>(core::PACKEDINDEX(m, m) - 1)] *= jacobian;
    theta.back() = v;
  }
  long double rss = 0.0L;
  s.garch.conditional_sd.assign(static_cast<size_t>(n), 0.0);
  for (int t = 1; t <= n; ++t) {
    const auto row = static_cast<size_t>(data.presample + t - 1);
    residual(t) = e[row];
    fitted(t) = actual(t) - e[row];
    rss += static_cast<long double>(e[row]) * e[row];
    s.garch.conditional_sd[static_cast<size_t>(t - 1)] = sd[row];
  }
  for (int i = 1; i <= m; ++i) {
    coefficient(i) = theta[static_cast<size_t>(i - 1)];
    const double var = variance[static_cast<size_t>(core::PACKEDINDEX(i, i) - 1)];
    const double se = var > 0.0 ? std::sqrt(var) : limits::kMissing;
    s.result[static_cast<size_t>(block::kTRatios + i - 1)] = se == limits::kMissing ? limits::kMissing : theta[static_cast<size_t>(i - 1)] / se;
  }
  s.variance = std::move(variance);
  s.scale = VarianceScale::kAbsolute;
  s.rss = static_cast<double>(rss);
  s.sigma = n > s.nregs ? std::sqrt(s.rss / (n - s.nregs)) : limits::kMissing;
  s.loglik = fit.loglik;
  s.iterations = fit.iterations;
  s.convergence = fit.end == GarchEnd::kConverged ? 0 : 1;
  s.status = status::kEstimated;
}

}  // namespace

GarchLagSets parse_garch_lags(std::string_view text) {
  GarchLagSets sets;
  const auto semicolon = text.find(';');
  if (semicolon == std::string_view::npos) return sets;
  auto ar = parse_set(text.substr(0, semicolon));
  auto ma = parse_set(text.substr(semicolon + 1));
  if (!ar || !ma) return sets;
  sets.valid = true;
  sets.ar = std::move(*ar);
  sets.ma = std::move(*ma);
  return sets;
}

void install_garch_dialogue(const GarchDialogue* dialogue) { lent_dialogue<GarchDialogue>() = dialogue; }

GarchRun estimate_garch(bool interactive, const GarchDialogue& dialogue) {
  GarchRun run;
  auto& s = estimation();
  double mean_square = 0.0, ols_loglik = 0.0;
  RESIDUALSUMMARY(mean_square, ols_loglik, interactive);
  if (s.status != status::kEstimated) return run;
  s.status = status::kFailed;
  const double s0 = s.sigma;

  std::optional<GarchModel> chosen = dialogue.choose_model();
  if (!chosen) return run;
  GarchModel model = *chosen;
  model.regressors = s.nregs;
  std::vector<int> variables;
  std::vector<std::string> names;
  if (!dialogue.specify_variance_equation(model, variables, names)) return run;
  // The mean equation's data passed the scale test with its least-squares start; the
  // variance equation's variables out of scale would make the derivatives look collinear.
  if (!dialogue.in_scale(variables)) return run;

  // The state describes the model from here on: labels and parameter counts read it.
  auto& g = s.garch;
  g = GarchFlags{};
  g.ar_lags = model.ar_lags;
  g.ma_lags = model.ma_lags;
  g.p = static_cast<int>(model.ar_lags.size());
  g.q = static_cast<int>(model.ma_lags.size());
  g.absolute = model.form == VarianceForm::kAbsolute;
  g.exponential = model.form == VarianceForm::kExponential;
  g.in_mean = model.in_mean;
  g.distribution = model.student_t ? 1 : 0;
  g.variance_variables = variables;
  g.variance_names = names;

  const int m = garch_parameter_count(model);
  const int largest = std::max(model.ar_lags.empty() ? 0 : model.ar_lags.back(),
                               model.ma_lags.empty() ? 0 : model.ma_lags.back());
  if (s.nused - largest <= m) {
    run.outcome = GarchOutcome::kTooFewObservations;
    return run;
  }

  std::vector<double> regression(static_cast<size_t>(s.nregs));
  for (int j = 1; j <= s.nregs; ++j) regression[static_cast<size_t>(j - 1)] = coefficient(j);
  std::vector<double> theta = garch_start(model, regression);
  if (!dialogue.initial_values(model, theta)) return run;
  const std::optional<double> damping = dialogue.damping();
  if (!damping) return run;
  dialogue.calculating();

  const GarchData data = garch_data(model, variables, s0);
  run.fit = fit_garch(model, data, theta, *damping, dialogue.on_limit, dialogue.nonstationary);
  if (run.fit.end != GarchEnd::kConverged && run.fit.end != GarchEnd::kNotConverged) {
    s.convergence = 2;
    run.outcome = GarchOutcome::kFailed;
    return run;
  }
  store_estimate(model, data, theta, run.fit);
  run.outcome = GarchOutcome::kEstimated;
  return run;
}

void GARCHESTIMATE(bool interactive) {
  const GarchDialogue* dialogue = lent_dialogue<GarchDialogue>();
  if (dialogue == nullptr) {
    estimation().status = status::kFailed;
    return;
  }
  dialogue->report(estimate_garch(interactive, *dialogue));
}

}  // namespace qorv::single
