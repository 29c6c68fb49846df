#include "engine/single/garch_lanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/num/cross_products.h"
#include "engine/core/num/lane_log.h"
#include "shared/exchange_slots.h"

namespace qorv::single {

namespace {

constexpr double kTolerance = limits::kTolerance;
constexpr double kLog2Pi = 1.8378770664093453;

// A pass runs in vectors of W lanes, 8 or 4: a pass of a few points takes the narrower
// vectors, which cost less per row. The lanes are GCC vector types: their arithmetic is
// compiled for the instruction set of the function the pass is inlined into, and they never
// cross a call boundary (the build turns off the warning about passing them by value).
template <int W>
struct Pass {
  using Lanes = typename core::LaneTypes<W>::Doubles;

  /// A lane vector in a container (which would drop the type's alignment).
  struct alignas(sizeof(Lanes)) Slot {
    Lanes v;
  };

  /// Everything one pass reads and writes; `theta` holds each parameter in all lanes
  /// (parameter q of lane i at theta[q].v[i]), `active` the lanes whose library calls
  /// count, `lane_log` whether the lane log is the library's here.
  ///
  /// The checks that stop garch_loglik are kept as running extremes instead of being
  /// tested at each observation: the smallest and largest variance-recursion value, the
  /// largest lagged standard deviation, and a sum that turns NaN with the first value that
  /// is not a finite number. A lane whose extremes pass every check ran through as
  /// garch_loglik does; garch_loglik itself tells why any other lane stopped.
  const GarchModel* model = nullptr;
  const GarchData* data = nullptr;
  GarchLayout p;
  std::vector<Slot> theta;
  Lanes mean_abs{}, t_constant{}, half_v1{}, v_minus_2{};
  bool student_t = false;
  bool lane_log = false;
  int active = 0;
  Slot* e = nullptr;  // every row, as in garch_loglik
  Slot* s = nullptr;
  double* l = nullptr;  // row t's lanes at l[t·kGarchLanes]
  Lanes smallest{}, largest{}, largest_lag{}, not_finite{};
};

template <class V>
[[gnu::always_inline]] inline V broadcast(double x) {
  return V{} + x;
}

template <class V>
[[gnu::always_inline]] inline V absolute(V x) {
  using Bits = typename core::LaneTypes<static_cast<int>(sizeof(V) / 8)>::Signed;
  return reinterpret_cast<V>(reinterpret_cast<Bits>(x) & INT64_MAX);
}

template <class V>
[[gnu::always_inline]] inline V larger(V a, V b) {
  return a > b ? a : b;
}
template <class V>
[[gnu::always_inline]] inline V smaller(V a, V b) {
  return a < b ? a : b;
}

/// A library function applied to each active lane (the others keep their argument).
template <double (*F)(double), class V>
[[gnu::always_inline]] inline V each(V x, int active) {
  alignas(sizeof(V)) double values[sizeof(V) / sizeof(double)];
  __builtin_memcpy(values, &x, sizeof x);
  for (int i = 0; i < active; ++i) values[i] = F(values[i]);
  __builtin_memcpy(&x, values, sizeof x);
  return x;
}
double log_of(double x) { return std::log(x); }
double exp_of(double x) { return std::exp(x); }
double log1p_of(double x) { return std::log1p(x); }

/// log of each lane: the lane log where it is the library's (`lane_log`) and the kernel has
/// fused multiply-adds, else the library's call for each of the `active` lanes.
template <bool kFused, class V>
[[gnu::always_inline]] inline V logs(bool lane_log, int active, V x) {
  if constexpr (kFused)
    if (lane_log) return core::lane_log(x);
  return each<log_of>(x, active);
}

/// Parameter q in every lane.
template <int W>
[[gnu::always_inline]] inline const typename Pass<W>::Lanes& parameter(const Pass<W>& pass, int q) {
  return pass.theta[static_cast<std::size_t>(q)].v;
}

/// y(t) − Σ_j x_j(t)·b_j in each lane.
template <int W>
[[gnu::always_inline]] inline typename Pass<W>::Lanes mean_part(const Pass<W>& pass, int t) {
  using Lanes = typename Pass<W>::Lanes;
  const auto at = static_cast<std::size_t>(t);
  Lanes fit = broadcast<Lanes>(0.0);
  for (int j = 0; j < pass.model->regressors; ++j)
    fit = fit + pass.data->x[static_cast<std::size_t>(j)][at] * pass.theta[static_cast<std::size_t>(j)].v;
  return pass.data->y[at] - fit;
}

/// What a pass knows of its model when it is compiled: nothing (any model); that every lag
/// is one row (the last row's errors and deviations are then taken from the registers, so
/// that a row does not wait for the one before to pass through memory; the rows are still
/// stored); or besides that the plain form with normal errors (GARCH(1,1) and ARCH(1) as
/// most fit them), whose rows then test nothing of the model.
enum class Shape { kAny, kLastRow, kPlainNormal };

/// garch_loglik's recursion over the rows, lane by lane; inlined into one function per
/// instruction set, width and shape.
///
/// What the rows read of the model and the pass is copied to locals first: the rows are
/// written through pointers that could otherwise reach them, and each would be read again
/// at every row. The mean equation's part of each error, which does not wait on the
/// recursion, is worked out for every row before it.
template <bool kFused, Shape kShape, int W>
[[gnu::always_inline]] inline void run(Pass<W>& pass) {
  constexpr bool kLastRow = kShape != Shape::kAny;
  constexpr bool kPlainNormal = kShape == Shape::kPlainNormal;
  using Lanes = typename Pass<W>::Lanes;
  using Slot = typename Pass<W>::Slot;
  const GarchModel& model = *pass.model;
  const GarchData& data = *pass.data;
  const GarchLayout p = pass.p;
  const VarianceForm form = kPlainNormal ? VarianceForm::kPlain : model.form;
  const std::span<const int> ma_lags = model.ma_lags, ar_lags = model.ar_lags;
  const std::size_t ma_count = kLastRow ? 1 : ma_lags.size(), ar_count = ar_lags.size();
  const int variables = model.variance_variables;
  const bool student_t = !kPlainNormal && pass.student_t, lane_log = pass.lane_log;
  const int active = pass.active;
  const Lanes mean_abs = pass.mean_abs, t_constant = pass.t_constant, half_v1 = pass.half_v1,
              v_minus_2 = pass.v_minus_2;
  Slot* const e_rows = pass.e;
  Slot* const s_rows = pass.s;
  double* const l = pass.l;
  const Lanes d = p.in_mean >= 0 ? parameter(pass, p.in_mean) : broadcast<Lanes>(0.0);
  const Lanes c = parameter(pass, p.constant);
  const Lanes first_a = ma_lags.empty() ? Lanes{} : parameter(pass, p.ma),
              first_g = ar_lags.empty() ? Lanes{} : parameter(pass, p.ar);
  const int rows = data.rows(), first = data.presample;
  for (int t = 0; t < rows; ++t) e_rows[static_cast<std::size_t>(t)].v = mean_part(pass, t);
  for (int t = 0; t < first; ++t) {
    s_rows[static_cast<std::size_t>(t)].v = broadcast<Lanes>(data.s0);
    e_rows[static_cast<std::size_t>(t)].v = e_rows[static_cast<std::size_t>(t)].v - d * data.s0 * data.s0;
  }
  Lanes smallest = broadcast<Lanes>(HUGE_VAL), largest = broadcast<Lanes>(0.0), largest_lag = broadcast<Lanes>(0.0),
        not_finite = broadcast<Lanes>(0.0);
  Lanes last_e{}, last_s{};
  if constexpr (kLastRow) {
    last_e = e_rows[static_cast<std::size_t>(first - 1)].v;
    last_s = s_rows[static_cast<std::size_t>(first - 1)].v;
  }
  for (int t = first; t < rows; ++t) {
    const auto at = static_cast<std::size_t>(t);
    Lanes r = c;
    for (std::size_t i = 0; i < ma_count; ++i) {
      const auto lagged = static_cast<std::size_t>(t - ma_lags[i]);
      const Lanes a = i == 0 ? first_a : parameter(pass, p.ma + static_cast<int>(i));
      const Lanes el = kLastRow ? last_e : e_rows[lagged].v;
      switch (form) {
        case VarianceForm::kPlain: r = r + a * el * el; break;
        case VarianceForm::kAbsolute: r = r + a * absolute(el); break;
        case VarianceForm::kExponential: {
          const Lanes z = el / (kLastRow ? last_s : s_rows[lagged].v);
          r = r + (a * z + parameter(pass, p.abs_ma + static_cast<int>(i)) * (absolute(z) - mean_abs));
          break;
        }
      }
    }
    for (std::size_t j = 0; j < ar_count; ++j) {
      const Lanes sl = kLastRow ? last_s : s_rows[static_cast<std::size_t>(t - ar_lags[j])].v;
      largest_lag = larger(absolute(sl), largest_lag);
      const Lanes g = j == 0 ? first_g : parameter(pass, p.ar + static_cast<int>(j));
      switch (form) {
        case VarianceForm::kPlain: r = r + g * sl * sl; break;
        case VarianceForm::kAbsolute: r = r + g * sl; break;
        case VarianceForm::kExponential: r = r + g * logs<kFused>(lane_log, active, sl * sl); break;
      }
    }
    for (int q = 0; q < variables; ++q)
      r = r + parameter(pass, p.variables + q) * data.z[static_cast<std::size_t>(q)][at];
    if (form == VarianceForm::kExponential) r = each<exp_of>(r, active);
    smallest = smaller(r, smallest);
    largest = larger(r, largest);
    Lanes h = r, s = r;
    if (form == VarianceForm::kAbsolute) {
      h = r * r;
    } else {
      for (int i = 0; i < W; ++i) s[i] = __builtin_sqrt(r[i]);
    }
    s_rows[at].v = s;
    const Lanes e = e_rows[at].v - d * h;
    e_rows[at].v = e;
    if constexpr (kLastRow) {
      last_e = e;
      last_s = s;
    }
    const Lanes log_h = logs<kFused>(lane_log, active, h);
    const Lanes lt = student_t ? t_constant - 0.5 * log_h - half_v1 * each<log1p_of>(e * e / (v_minus_2 * h), active)
                               : -0.5 * (kLog2Pi + log_h + e * e / h);
    not_finite = not_finite + ((r - r) + (lt - lt));
    __builtin_memcpy(l + static_cast<std::size_t>(t - first) * kGarchLanes, &lt, sizeof lt);
  }
  pass.smallest = smallest;
  pass.largest = largest;
  pass.largest_lag = largest_lag;
  pass.not_finite = not_finite;
}

template <Shape kShape, int W>
[[gnu::target("avx512f,fma")]] void run_avx512(Pass<W>& pass) {
  run<true, kShape>(pass);
}
template <Shape kShape, int W>
[[gnu::target("avx2,fma")]] void run_avx2(Pass<W>& pass) {
  run<true, kShape>(pass);
}
template <Shape kShape, int W>
void run_portable(Pass<W>& pass) {
  run<false, kShape>(pass);
}

/// The pass in the widest vector instructions of this machine.
template <Shape kShape, int W>
void run_for_machine(Pass<W>& pass) {
  switch (core::cross_detail::vector_level()) {
    case core::cross_detail::VectorLevel::kAvx512: run_avx512<kShape>(pass); break;
    case core::cross_detail::VectorLevel::kAvx2: run_avx2<kShape>(pass); break;
    case core::cross_detail::VectorLevel::kNone: run_portable<kShape>(pass); break;
  }
}

/// The pass of `count` points (at most W) in vectors of W lanes.
template <int W>
void evaluate(const GarchModel& model, const GarchData& data, std::span<const double> points, std::size_t count,
              std::span<double> l, std::span<GarchStop> stops) {
  using Lanes = typename Pass<W>::Lanes;
  const GarchLayout p = garch_layout(model);
  const auto m = static_cast<std::size_t>(p.count);
  Pass<W> pass;
  pass.model = &model;
  pass.data = &data;
  pass.p = p;
  pass.student_t = model.student_t;
  pass.lane_log = core::lane_log_is_library_log();
  pass.active = static_cast<int>(count);
  pass.theta.assign(m, typename Pass<W>::Slot{});
  std::array<GarchStop, W> early{};
  Lanes v{};
  // Lanes past the points repeat the first point; their values are not read.
  for (int i = 0; i < W; ++i) {
    const std::size_t point = static_cast<std::size_t>(i) < count ? static_cast<std::size_t>(i) : 0;
    const auto theta = points.subspan(point * m, m);
    for (std::size_t q = 0; q < m; ++q) pass.theta[q].v[i] = theta[q];
    const GarchPointConstants constants = garch_point_constants(model, theta);
    early[static_cast<std::size_t>(i)] = constants.stop;
    v[i] = constants.v;
    pass.mean_abs[i] = constants.mean_abs;
    pass.t_constant[i] = constants.t_constant;
  }
  pass.half_v1 = 0.5 * (v + 1.0);
  pass.v_minus_2 = v - 2.0;
  // The rows' storage is the thread's, kept from call to call: fresh pages of this size
  // cost more than a pass.
  thread_local std::vector<typename Pass<W>::Slot> rows;
  if (rows.size() < 2 * static_cast<std::size_t>(data.rows())) rows.resize(2 * static_cast<std::size_t>(data.rows()));
  pass.e = rows.data();
  pass.s = rows.data() + data.rows();
  pass.l = l.data();
  const auto lag_one = [](const std::vector<int>& lags) { return lags.size() == 1 && lags[0] == 1; };
  const bool last_row = lag_one(model.ma_lags) && (model.ar_lags.empty() || lag_one(model.ar_lags)) && data.presample >= 1;
  if (last_row && model.form == VarianceForm::kPlain && !model.student_t)
    run_for_machine<Shape::kPlainNormal>(pass);
  else if (last_row)
    run_for_machine<Shape::kLastRow>(pass);
  else
    run_for_machine<Shape::kAny>(pass);
  constexpr double kSmallest = kTolerance * kTolerance;
  std::vector<double> one;
  for (std::size_t i = 0; i < count; ++i) {
    stops[i] = early[i];
    if (stops[i] != GarchStop::kNone) continue;
    if (pass.smallest[i] > kSmallest && !(pass.largest[i] > kGarchBound) && !(pass.largest_lag[i] > kGarchBound) &&
        pass.not_finite[i] == 0.0)
      continue;
    one.resize(l.size() / kGarchLanes);
    stops[i] = garch_loglik(model, data, points.subspan(i * m, m), one);
  }
}

}  // namespace

void garch_loglik_lanes(const GarchModel& model, const GarchData& data, std::span<const double> points,
                        std::span<double> l, std::span<GarchStop> stops) {
  const GarchLayout p = garch_layout(model);
  const auto m = static_cast<std::size_t>(p.count);
  const std::size_t count = m == 0 ? 0 : points.size() / m;
  const auto n = static_cast<std::size_t>(std::max(data.observations(), 0));
  if (count < 1 || count > kGarchLanes || points.size() != count * m || stops.size() < count ||
      l.size() != n * kGarchLanes)
    throw std::invalid_argument("garch_loglik_lanes: arguments do not fit the model");
  check_garch_evaluation(model, data, m, n);
  if (count <= kGarchLanes / 2)
    evaluate<kGarchLanes / 2>(model, data, points, count, l, stops);
  else
    evaluate<kGarchLanes>(model, data, points, count, l, stops);
}

}  // namespace qorv::single
