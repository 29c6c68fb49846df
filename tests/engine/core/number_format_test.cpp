// The fixed-width number formatters, against columns worked out by hand from their rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/number_format.h"

namespace {

using namespace qorv::core;

struct Real9Case {
  double value;
  const char* text;
};

class FormatReal9Table : public ::testing::TestWithParam<Real9Case> {};

TEST_P(FormatReal9Table, NineColumns) {
  EXPECT_EQ(FORMATREAL9(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FormatReal9Table,
    ::testing::Values(
        Real9Case{0.0, "     0.00"},
        Real9Case{8934567.0, "   *NONE*"},  // although it lies in the 0-decimal range
        Real9Case{std::numeric_limits<double>::quiet_NaN(), "   *NONE*"},
        Real9Case{-std::numeric_limits<double>::infinity(), "   *NONE*"},
        Real9Case{1e-11, "    .0000"},
        Real9Case{-1e-11, "   -.0000"},
        Real9Case{5e-10, " .5000E-9"},
        Real9Case{0.00012, " .1200E-3"},
        Real9Case{-0.00012, "-.1200E-3"},
        Real9Case{0.0001, " 1.000E-4"},  // mantissa 1: three decimals
        Real9Case{0.005, " .0050000"},
        Real9Case{-0.05, " -.050000"},
        Real9Case{0.5, "   .50000"},
        Real9Case{0.999996, "  1.00000"},  // carries, still in the 5-decimal range
        Real9Case{1.5, "   1.5000"},
        Real9Case{-1.5, "  -1.5000"},
        Real9Case{999.99996, "1000.0000"},  // fits as it stands
        Real9Case{-999.99996, "  -1000.0"},  // "-1000.0000" would not fit
        Real9Case{1234.56, "   1234.6"},
        Real9Case{999999.96, "1000000.0"},
        Real9Case{-999999.96, " -1000000"},
        Real9Case{9999999.4, "  9999999"},
        Real9Case{-9999999.4, " -9999999"},
        Real9Case{9999999.6, " 10.0E+06"},
        Real9Case{12345678.0, " 1.23E+07"},
        Real9Case{-12345678.0, "-1.23E+07"},
        Real9Case{1e10, " 1.00E+10"},
        Real9Case{1e150, " 1.00+150"},
        Real9Case{-2.5e300, "-2.50+300"}));

// A standard error in each range of the field: the figure a coefficient table, the GARCH
// table and the restricted vectors' brackets print. A change of how standard errors print
// changes this table; a range left behind fails its row.
class StandardErrorTable : public ::testing::TestWithParam<Real9Case> {};

TEST_P(StandardErrorTable, NineColumns) {
  EXPECT_EQ(standard_error_field(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StandardErrorTable,
    ::testing::Values(
        Real9Case{0.0, "     0.00"},
        Real9Case{std::numeric_limits<double>::quiet_NaN(), "   *NONE*"},
        Real9Case{1e-11, "    .0000"},
        Real9Case{0.0000072670, " .7267E-5"},  // below 0.001
        Real9Case{0.0022487629, " .0022488"},  // 0.001 to 0.01
        Real9Case{0.024701, "  .024701"},      // 0.01 to 0.1
        Real9Case{0.62662, "   .62662"},       // 0.1 to 1
        Real9Case{26.41272, "  26.4127"},      // 1 to 1000
        Real9Case{1234.56, "   1234.6"},       // 1000 to 1e6
        Real9Case{2345678.0, "  2345678"},     // 1e6 to 1e7
        Real9Case{12345678.0, " 1.23E+07"}));

struct FixedCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

class FormatFixedTable : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTable, RightJustified) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FORMATFIXED(c.value, c.width, c.decimals), c.text) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTable,
    ::testing::Values(
        FixedCase{0.25, 9, 4, "    .2500"},  // no zero in front of the point
        FixedCase{0.99996, 6, 4, "1.0000"},
        FixedCase{-0.5, 4, 2, "-.50"},
        FixedCase{0.125, 4, 2, " .13"},  // halves round up
        FixedCase{-0.125, 4, 2, "-.13"},  // on the magnitude
        FixedCase{0.0, 4, 0, "   0"},
        FixedCase{0.0, 5, 2, "  .00"},
        FixedCase{-7.0, 3, 0, " -7"},
        FixedCase{2.5, 3, 0, "  3"},
        FixedCase{1e20, 25, 0, "    100000000000000000000"},  // beyond 64 bits
        FixedCase{18446744073709549568.0, 22, 0, "  18446744073709549568"},  // 2^64 - 2^11
        FixedCase{18446744073709551616.0, 22, 0, "  18446744073709551616"},  // 2^64
        FixedCase{0.5, 24, 22, " .5000000000000000000000"},
        FixedCase{12345.0, 4, 0, "****"},
        FixedCase{-100.0, 3, 0, "***"},
        FixedCase{1e300, 9, 2, "*********"},
        FixedCase{std::numeric_limits<double>::infinity(), 5, 1, "*****"},
        FixedCase{3.0, 0, 0, ""}));

TEST(FormatExp9, LargeValues) {
  EXPECT_EQ(FORMATEXP9(12345678.0), " 1.23E+07");
  EXPECT_EQ(FORMATEXP9(99950000.0), " 10.0E+07");
  EXPECT_EQ(FORMATEXP9(-1e100), "-1.00+100");
  EXPECT_EQ(FORMATEXP9(1.7976931348623157e308), " 1.80+308");
  EXPECT_EQ(FORMATEXP9(8934567.0), "   *NONE*");
}

}  // namespace
