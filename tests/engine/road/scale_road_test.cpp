// Data out of scale through the roads of the estimators, non-linear least squares among
// them: values whose squares overflow or underflow are named with a request to scale them,
// before any collinearity test (or a missing minimand) could blame them; a cointegrating
// VAR over a single observation has too few of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shared/exchange_slots.h"
#include "shared/qorv_api.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"

namespace {

using namespace qorv;

// Rows written to the data file; the sample string "1 12" in the scripts spans all of them, and
// the cointegrating case over "5 5" keeps one.
constexpr int kRows = 12;

// Each test writes its own CSV, named after the running test, in the test temp directory. It then
// drives estimation requests against that file through scripted dialog answers.
class ScaleRoad : public qorv::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Y and X, and copies of them at the 1e-300 and 1e300 scales.
    file_ = std::filesystem::path(::testing::TempDir()) /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".csv");
    std::ofstream out(file_);
    // Seventeen significant digits let each written double read back as the same value, the 1e-300
    // and 1e300 copies included.
    out.precision(17);
    // YS and XS are Y and X times 1e-300, and XL is X times 1e300. In the first row XS is
    // 1.2e-300, whose square underflows a double, and XL is 1.2e300, whose square overflows it.
    // INPT is the constant 1 used as the intercept.
    out << "OBS,Y,X,INPT,YS,XS,XL\n";
    const double y[kRows] = {3.1, 2.4, 5.6, 4.4, 6.0, 5.1, 7.9, 6.6, 8.2, 9.7, 8.8, 10.5};
    const double x[kRows] = {1.2, 1.9, 3.3, 3.8, 5.4, 5.9, 7.1, 8.3, 8.8, 10.2, 11.1, 11.7};
    for (int t = 0; t < kRows; ++t)
      out << t + 1 << ',' << y[t] << ',' << x[t] << ",1," << y[t] * 1e-300 << ',' << x[t] * 1e-300 << ','
          << x[t] * 1e300 << '\n';
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    EngineTest::TearDown();
  }

  /// Request 3 with slot 5 = `action` and slot 9 = `system`, answered by `script`.
  std::string request(int action, int system, const std::string& script) {
    // The transcript is cleared before the open, so a failed open shows only its own dialogs. It
    // is cleared again afterwards, so the returned text holds only the request.
    dialog_script::reset();
    EXPECT_TRUE(qorv::testing::open_data_file(file_)) << dialog_script::transcript_text();
    dialog_script::reset();
    // REGISTERINT takes pointers, so the lambda's by-value parameters give it addressable copies
    // of the slot and the value.
    const auto reg = [](int16_t slot, int32_t value) { REGISTERINT(&value, &slot); };
    reg(slots::kActionPreset, action);
    if (system != 0) reg(slots::kSystemPreset, system);
    // Every script ends with the same answers, which close the results and reply 0 to menus 1002
    // and 1004.
    dialog_script::load(script + "results -> close\nmenu 1002 -> 0\nmenu 1004 -> 0\n");
    dialog_script::set_cap(60);
    int16_t code = 3;
    DRIVER(&code);
    const std::string transcript = dialog_script::transcript_text();
    dialog_script::take_failures();
    return transcript;
  }

  std::filesystem::path file_;
};

// Answers for a single-equation estimate: menu 1039 choice 1, the equation, the full sample and
// `method` at menu 1014, each answered once, then any further answers in `more`.
std::string single(const std::string& equation, int method, const std::string& more = "") {
  return "menu 1039 -> 1 once\ntext -> \"" + equation + "\" once\nstring -> \"1 12\" once\nmenu 1014 -> " +
         std::to_string(method) + " once\n" + more;
}

// Menu 1039 choice 4 with `formula`, two zeros for the values prompt, the full sample and choice 2
// at menu 1034.
std::string nonlinear_estimate_script(const std::string& formula) {
  return "menu 1039 -> 4 once\ntext -> \"" + formula + "\" once\nvalues -> 0 0 once\nstring -> \"1 12\" once\nmenu 1034 -> 2 once\n";
}

std::string var(const std::string& variables) {
  return "text 3004 -> \"" + variables + "\" once\nstring -> \"1 12\" once\ninteger \"Order of the VAR\" -> 1 once\n";
}

// Unlike `var`, the sample is a parameter, so a case can shrink it to one observation.
std::string cvar(const std::string& variables, const std::string& sample) {
  return "text 3005 -> \"" + variables + "\" once\nstring -> \"" + sample +
         "\" once\nmenu 1025 -> 3 once\ninteger \"Order of the VAR\" -> 1 once\n";
}

TEST_F(ScaleRoad, ValuesOutOfScaleAreNamedBeforeCollinearity) {
  // Answers without "once" (values keep, real 1.0) are given each time they are asked. The
  // variance equation is always XS, so the second GARCH case has an in-scale mean equation and
  // only its variance equation at 1e-300.
  const std::string garch_answers =
      "menu 1017 -> 1 once\nmenu 1016 -> 1 once\ntext \"lags\" -> \"1 ; 1\" once\n"
      "text \"variance equation\" -> \"XS\" once\nvalues -> keep\nreal -> 1.0\n";
  const std::string small = " are too small to be used - please scale them!";
  const std::string large = " are too large to be used - please scale them!";
  const struct {
    const char* road;
    int action, system;
    std::string script;
    std::string message;
  } cases[] = {
      {"OLS, a regressor at 1e-300", 2, 0, single("Y INPT XS", 1), "The values of XS" + small},
      {"OLS, the dependent variable at 1e-300", 2, 0, single("YS INPT X", 1), "The values of YS" + small},
      {"OLS, a regressor at 1e300", 2, 0, single("Y INPT XL", 1), "The values of XL" + large},
      {"GARCH, the mean equation at 1e-300", 2, 0, single("YS INPT X", 9, garch_answers), "The values of YS" + small},
      {"GARCH, the variance equation at 1e-300", 2, 0, single("Y INPT X", 9, garch_answers), "The values of XS" + small},
      {"NLS, the dependent variable at 1e300", 2, 0, nonlinear_estimate_script("XL = A + B*X"), "The values of XL" + large},
      {"NLS, a variable of the formula at 1e-300", 2, 0, nonlinear_estimate_script("Y = A + B*XS"), "The values of XS" + small},
      {"VAR at 1e-300", 3, 1, var("YS X & INPT"), "The values of YS" + small},
      {"VAR at 1e300", 3, 1, var("Y XL & INPT"), "The values of XL" + large},
      {"cointegrating VAR at 1e-300", 3, 2, cvar("Y XS", "1 12"), "The values of XS" + small},
      {"cointegrating VAR over one observation", 3, 2, cvar("Y X", "5 5"),
       "Too few observations in the sample for the number of regressors."},
  };
  // Each road must report its message and mention none of the collinearity, linear-combination or
  // intercept-or-trend complaints, so the scale message is the only complaint of these kinds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    const std::string transcript = request(c.action, c.system, c.script);
    EXPECT_NE(transcript.find(c.message), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("collinear"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("exact linear combinations"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("intercept or a trend"), std::string::npos) << transcript;
  }
}

}  // namespace
