// The fully modified (Phillips-Hansen) estimate: the checks around the numerical estimate
// and the estimate written into the estimation state. Its questions and messages are the
// road's, lent to it as a struct of callbacks (`engine/road/phillips_hansen_dialogue.h`).
#pragma once

#include <functional>
#include <optional>

namespace qorv::single {

/// How a fully modified estimate ended; each refusal is told to the user by the road.
enum class PhillipsHansenEnd {
  kEstimated,
  kLeft,                ///< the user left a question
  kConstantRegressor,   ///< a user regressor is constant over the sample (an intercept)
  kSampleGap,           ///< a missing value inside the sample
  kSampleTooShort,      ///< no observations, or no more than the regressors and one
  kCollinear,           ///< the regressors are collinear
  kSingularLongRun,     ///< the long-run variance of the differenced regressors is singular
  kSmallOmega,          ///< the long-run error variance is not positive
};

/// The answers of the estimate's questions.
struct PhillipsHansenChoices {
  int drift = 1;   ///< 1 no drift in the regressors, 2 drift (the trended case)
  int window = 2;  ///< lag window 1..4 (the Lag Window Menu's number)
  int length = 0;  ///< the window's length, 0..n-1
};

/// The questions the estimate asks once its sample is settled, and the telling of its end.
struct PhillipsHansenDialogue {
  /// The drift, the lag window and its length for a sample of `n` observations; nullopt
  /// when the user left a question.
  std::function<std::optional<PhillipsHansenChoices>(int n)> choose;
  std::function<void(PhillipsHansenEnd end)> report;
};

/// Fully modified least squares of the current equation (EQVARLIST: the dependent
/// variable, the intercept the options dialogue put first, then the user's regressors)
/// over the engine's sample: refuses a constant user regressor before any question, cuts
/// the sample to where every variable and every regressor's previous observation exist,
/// asks `dialogue.choose`, refuses n <= k + 1, estimates, and fills the state (variance
/// option = window + 2, its length, the trend case). Every failure or going back leaves
/// status 1 and the engine's sample as it was. Makes no dialogue call of its own.
PhillipsHansenEnd estimate_phillips_hansen(const PhillipsHansenDialogue& dialogue);

/// Lends the estimator of method 81 the road's dialogue (nullptr withdraws it).
void install_phillips_hansen_dialogue(const PhillipsHansenDialogue* dialogue);

/// The estimator of method 81: `estimate_phillips_hansen` with the lent dialogue, which is
/// then told the end. Without a dialogue the estimate fails. Its questions and refusals
/// are always shown, so `interactive` changes nothing.
void PHILLIPSHANSEN(bool interactive);

}  // namespace qorv::single
