// The GARCH-family estimator (method 70): the maximisation and the estimate left in the
// estimation state. Its dialogue (model and distribution menus, lag sets in the screen
// editor, variance-equation variables, initial values, damping factor, the messages on
// failure) belongs to the road, which lends it as a struct of callbacks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/single/garch_iteration.h"
#include "engine/single/garch_likelihood.h"
#include "engine/single/optimiser.h"

namespace qorv::single {

/// Most parameters of a GARCH model.
inline constexpr int kMaxGarchParameters = 102;

/// The two lag sets of the editor text "AR set ; MA set".
struct GarchLagSets {
  bool valid = false;         ///< false: no ";", a set that does not read, or a lag of 100 or more
  std::vector<int> ar, ma;    ///< the non-zero lags, ascending (empty for "0")
};

/// Reads "AR set ; MA set": each set ascending integers below 100, or a single 0.
GarchLagSets parse_garch_lags(std::string_view text);

/// How a GARCH estimate ended.
enum class GarchOutcome {
  kLeft,                ///< least squares failed, the user left a dialogue, or the scale check refused
  kTooFewObservations,  ///< no more observations than parameters once the largest lag is taken
  kFailed,              ///< the maximisation failed; the fit says why
  kEstimated,           ///< the estimate is in the estimation state
};

/// The outcome with the maximisation's account (meaningful for kFailed and kEstimated).
struct GarchRun {
  GarchOutcome outcome = GarchOutcome::kLeft;
  GarchFit fit;
};

/// The questions an estimate asks and the answers it reports, in the order it needs them.
/// Each callback returns nullopt or false when the user left.
struct GarchDialogue {
  std::function<std::optional<GarchModel>()> choose_model;  ///< form, in-mean and distribution
  /// The lag sets and the variance equation's variables (numbers and names) for `model`.
  std::function<bool(GarchModel& model, std::vector<int>& variables, std::vector<std::string>& names)>
      specify_variance_equation;
  /// Whether the variance equation's variables are in scale (the user is told which is not).
  std::function<bool(const std::vector<int>& variables)> in_scale;
  /// The starting values, edited in place (t errors: w = 1/v on return).
  std::function<bool(const GarchModel& model, std::vector<double>& theta)> initial_values;
  std::function<std::optional<double>()> damping;
  std::function<void()> calculating;  ///< the iterations begin
  LimitHandler on_limit;              ///< the iteration limit is reached
  NonstationaryQuestion nonstationary;
  std::function<void(const GarchRun& run)> report;  ///< told how the estimate ended
};

/// Runs least squares first (the start and s0), then asks `dialogue` for the model and
/// maximises; the status word and the returned outcome say how it ended. Makes no dialogue
/// call of its own.
GarchRun estimate_garch(bool interactive, const GarchDialogue& dialogue);

/// Lends the estimator of method 70 the road's dialogue (nullptr withdraws it).
void install_garch_dialogue(const GarchDialogue* dialogue);

/// The estimator of method 70: `estimate_garch` with the installed dialogue, which is then
/// told the outcome. Without a dialogue the estimate fails.
void GARCHESTIMATE(bool interactive);

}  // namespace qorv::single
