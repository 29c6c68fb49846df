// Non-linear least squares on NIST's StRD non-linear problems, each from NIST's two starts,
// the model typed as a user types it: estimates, standard errors and residual sum of
// squares against NIST's certified values at full precision, and the message of every run
// that cannot reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/iteration_limit.h"
#include "engine/core/message_lines.h"
#include "engine/core/workspace.h"
#include "engine/single/estimation_runner.h"
#include "engine/single/estimation_state.h"
#include "engine/single/failure_notice.h"
#include "engine/single/limit_question.h"
#include "engine/single/nonlinear_estimate.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "tests/engine/single/nls_fixture.h"
#include "tests/engine/single/nls_reference.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"

namespace {

using namespace qorv;
using namespace qorv::single;
using qorv::testing::NistProblem;

/// Log relative error of x against the certified c: the number of digits they share.
double lre(double x, double c) {
  if (x == c) return 15.0;
  return -std::log10(std::fabs(x - c) / std::fabs(c));
}

/// Digits (log relative error) every converged run must share with NIST's certified values.
/// Estimates: the iteration stops at the latest where every step is below 1e-6 of its
/// parameter and the sum of squares changes by rounding only; a linear convergence rate
/// up to 1/2 (Gauss-Newton on these problems: 0.67 at worst, on Thurber and MGH09, whose
/// runs end with smaller steps) leaves the estimates within 1e-6: 6 digits, the usual
/// mark for non-linear least squares. Standard errors: the derivatives at the estimates
/// are central differences with steps of the cube root of the machine epsilon, good to
/// about 1e-10, taken at estimates good to 1e-6, the condition of J'J costing a few
/// more digits: 5.5. The residual sum of squares is flat at the minimum (an error e in
/// the estimates moves it by about e²), so NIST's 11 digits less two for the sums: 9.
constexpr double kEstimateDigits = 6.0, kStdDevDigits = 5.5, kRssDigits = 9.0;

/// The road's iteration-limit question lent to the estimators for one test's lifetime.
struct LentLimitQuestion {
  explicit LentLimitQuestion(const LimitHandler& ask) { install_limit_question(&ask); }
  ~LentLimitQuestion() { install_limit_question(nullptr); }
  LentLimitQuestion(const LentLimitQuestion&) = delete;
  LentLimitQuestion& operator=(const LentLimitQuestion&) = delete;
};

/// How a run must end.
struct NistRun {
  const char* problem;
  int start;  ///< 1 or 2
  EstimateOutcome outcome;
  core::MessageLines message{0, 0};  ///< the message of a failed run
};

class NistNonLinear : public qorv::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    qorv::testing::install_numbered_message_file(
        std::filesystem::path(std::string(fixed_text::trim(core::char_setting(charset::kTempFolder)))), 137);
  }
};

TEST_F(NistNonLinear, EveryRunReachesTheCertifiedValuesOrEndsWithAMessage) {
  // The runs that end with a message: Lanczos1's data are an exact fit to 13 digits
  // (certified RSS 1.4e-25), refused as every exact fit of a method but OLS. MGH10's first
  // start has B3 = 25000 against X = 50..125, so its three derivative columns agree to 0.3%
  // of their variation: singular at once. Its derivative by B1, exp(B2/(X + B3)), is about
  // 10⁷ while the one by B2 is about 10³, and the damped steps must be light to follow the
  // valley towards smaller B3 (λ near 1e-11 of the columns' scale): the heavier damping the
  // cross products could bear sends B1 towards 0 and B2/(X + B3) past the largest accepted
  // derivative instead. MGH09's first start (B2..B4 near 40 against X = 0.0625..4) and
  // Eckerle4's (a bell of width 10 at 500 over X = 400..500) leave derivative columns
  // nearly proportional, and the plain iteration meets singular cross products on its
  // way. Damped steps take all three to the certified minimum. MGH09's second start is the
  // run whose first full step raises the sum of squares 2000-fold into another basin: it
  // must reach the certified minimum too.
  const NistRun runs[] = {
      {"Misra1a", 1, EstimateOutcome::kEstimated},
      {"Misra1a", 2, EstimateOutcome::kEstimated},
      {"MGH10", 1, EstimateOutcome::kEstimated},
      {"MGH10", 2, EstimateOutcome::kEstimated},
      {"BoxBOD", 1, EstimateOutcome::kEstimated},
      {"BoxBOD", 2, EstimateOutcome::kEstimated},
      {"Chwirut1", 1, EstimateOutcome::kEstimated},
      {"Chwirut1", 2, EstimateOutcome::kEstimated},
      {"Eckerle4", 1, EstimateOutcome::kEstimated},
      {"Eckerle4", 2, EstimateOutcome::kEstimated},
      {"Lanczos1", 1, EstimateOutcome::kExactFit},
      {"Lanczos1", 2, EstimateOutcome::kExactFit},
      {"MGH09", 1, EstimateOutcome::kEstimated},
      {"MGH09", 2, EstimateOutcome::kEstimated},
      {"Thurber", 1, EstimateOutcome::kEstimated},
      {"Thurber", 2, EstimateOutcome::kEstimated},
      {"Bennett5", 1, EstimateOutcome::kEstimated},
      {"Bennett5", 2, EstimateOutcome::kEstimated},
  };
  const std::vector<NistProblem> problems = qorv::testing::nist_problems();
  const LimitHandler ask = [](int& limit, bool& abandon, bool& print) {
    core::ITERATIONLIMIT(limit, true, abandon, print);
  };
  const LentLimitQuestion lent(ask);
  for (const NistRun& run : runs) {
    const std::string label = std::string(run.problem) + " from start " + std::to_string(run.start);
    SCOPED_TRACE(label);
    const auto p = std::find_if(problems.begin(), problems.end(), [&](const NistProblem& q) { return q.name == run.problem; });
    ASSERT_NE(p, problems.end());
    const std::vector<double>& start = p->starts[static_cast<std::size_t>(run.start - 1)];
    ASSERT_TRUE(qorv::testing::install_nonlinear(p->variables, p->data, p->n, 1, p->formula, start));
    dialog_script::reset();
    // The user raises the iteration limit whenever it is reached: the question the road
    // lends the estimators.
    dialog_script::load("menu \"No convergence after\" -> 2\n");
    auto& s = estimation();
    s.eqvarlist = {nonlinear_equation().formula.dependent};
    s.method = method::kNls;
    ASSERT_TRUE(start_estimate());
    const EstimateOutcome outcome = estimate_equation(true);
    EXPECT_EQ(outcome, run.outcome);
    const FailureNotice notice = take_notice();
    if (outcome != EstimateOutcome::kEstimated) {
      EXPECT_EQ(s.status, status::kFailed);
      if (outcome == EstimateOutcome::kFailed) {
        EXPECT_EQ(nonlinear_equation().values, start);
      }
      // The estimator shows no message itself (the lent limit question is all it asks):
      // it leaves the message's lines for the road.
      for (const dialog_script::Call& call : dialog_script::calls())
        EXPECT_NE(call.kind, "message") << dialog_script::transcript_text();
      if (run.message.first > 0) {
        EXPECT_EQ(notice.kind, FailureNotice::Kind::kMessageFile);
        EXPECT_EQ(notice.lines.first, run.message.first);
        EXPECT_EQ(notice.lines.last, run.message.last);
      }
      continue;
    }
    EXPECT_EQ(s.convergence, 0);
    const std::size_t m = p->estimate.size();
    ASSERT_EQ(s.nregs, static_cast<int>(m));
    for (std::size_t i = 0; i < m; ++i) {
      const int at = static_cast<int>(i) + 1;
      EXPECT_GE(lre(coefficient(at), p->estimate[i]), kEstimateDigits) << "B" << at << " = " << coefficient(at);
      const double se = std::sqrt(coefficient_variance(at, at));
      EXPECT_GE(lre(se, p->std_dev[i]), kStdDevDigits) << "SE of B" << at << " = " << se;
    }
    EXPECT_GE(lre(s.rss, p->residual_ss), kRssDigits) << "RSS = " << s.rss;
  }
}

}  // namespace
