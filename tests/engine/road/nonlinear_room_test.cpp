// A non-linear formula on a workspace that leaves its evaluator little room: the message
// names the room the variables leave, not the formula, and the formula is not called an
// error; with room to spare, a sample past the longest estimation sample is refused as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shared/exchange_slots.h"
#include "shared/qorv_api.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace qorv;

class NonLinearRoom : public qorv::testing::EngineTest {
 protected:
  /// Opens an undated data set of 3100 observations of V1..V`variables` (V1 = t, each next
  /// variable twice the one before), then asks for `V1 = A + B*V2` over the whole sample by
  /// non-linear least squares. The transcript.
  std::string estimate_on(int variables) {
    const zv_test::ScratchFolder folder("zv-nonlinear-room");
    const auto path = folder / "wide.csv";
    {
      std::ofstream out(path);
      out << "OBS";
      for (int v = 1; v <= variables; ++v) out << ",V" << v;
      out << '\n';
      for (int t = 1; t <= 3100; ++t) {
        out << t;
        for (int v = 1; v <= variables; ++v) out << ',' << t * (1 << (v - 1) % 8);
        out << '\n';
      }
    }
    EXPECT_TRUE(qorv::testing::open_data_file(path)) << dialog_script::transcript_text();
    dialog_script::reset();
    const int16_t slot = slots::kActionPreset;
    const int32_t single = 2;
    REGISTERINT(&single, &slot);
    dialog_script::load(
        "menu 1039 -> 4 once\n"
        "text -> \"V1 = A + B*V2\" once\n"
        "text -> cancel\n"
        "values -> 1 1\n"
        "string -> \"1 3100\"\n"
        "menu 1034 -> 2 once\n"
        "menu -> 0\n");
    dialog_script::set_cap(40);
    int16_t code = 3;
    DRIVER(&code);
    const std::string transcript = dialog_script::transcript_text();
    dialog_script::take_failures();
    return transcript;
  }
};

TEST_F(NonLinearRoom, TheLimitMetIsNamed) {
  const struct {
    int variables;
    std::string says;
  } cases[] = {
      // 124000 values hold 40 columns of 3100 observations: 38 variables and the result
      // column leave one for the three pending values of A + B*V2.
      {38, "message information 0 The formula needs 3 working columns of 3100 observations, but beside the 38 "
           "variables the workspace has room for 1: delete variables or split the formula into steps."},
      {37, "the workspace has room for 2:"},
      // With room for the formula, the sample is longer than an estimation takes.
      {36, "message error 0 Too many observations/variables (>  3000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables);
    const std::string transcript = estimate_on(c.variables);
    EXPECT_NE(transcript.find(c.says), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("Error in non-linear regression formula!"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("too complex"), std::string::npos) << transcript;
  }
}

}  // namespace
