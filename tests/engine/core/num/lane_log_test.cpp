// The lane log against the C library's log, bit for bit: arbitrary doubles over the whole
// range, the neighbourhood of 1, and lanes of different kinds side by side in one vector.
#include <gnu/libc-version.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/num/lane_log.h"

namespace qorv::core {
namespace {

/// Each lane of lane_log, eight and four lanes wide, against std::log, bit for bit, for
/// values.size() a multiple of 8.
void expect_library_log(const std::vector<double>& values) {
  for (std::size_t at = 0; at < values.size(); at += 8) {
    double y[8], y4[8];
    lane_log<8>(values.data() + at, y);
    lane_log<4>(values.data() + at, y4);
    lane_log<4>(values.data() + at + 4, y4 + 4);
    for (std::size_t i = 0; i < 8; ++i) {
      const auto library = std::bit_cast<std::uint64_t>(std::log(values[at + i]));
      ASSERT_EQ(std::bit_cast<std::uint64_t>(y[i]), library) << std::hexfloat << "log " << values[at + i];
      ASSERT_EQ(std::bit_cast<std::uint64_t>(y4[i]), library) << std::hexfloat << "log " << values[at + i];
    }
  }
}

bool library_log_is_table_driven() {
  const char* version = gnu_get_libc_version();
  return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2") && std::strtod(version, nullptr) >= 2.28;
}

// On a machine whose C library serves the table-driven log with FMA the lane log is used;
// it must then be that log for every double.
TEST(LaneLog, IsTheLibraryLogOnThisMachine) {
  if (!library_log_is_table_driven()) GTEST_SKIP() << "the C library's log here is another algorithm";
  EXPECT_TRUE(lane_log_is_library_log());
}

TEST(LaneLog, EqualsTheLibraryLogBitForBit) {
  if (!lane_log_is_library_log()) GTEST_SKIP() << "the C library's log here is another algorithm";
  std::vector<double> values;
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // Arbitrary bit patterns of every sign and exponent: normal, subnormal, zero, infinite, NaN.
  for (int j = 0; j < (1 << 19); ++j) values.push_back(std::bit_cast<double>(next()));
  // Positive values of every exponent, and of the common range of variances more densely.
  for (int j = 0; j < (1 << 19); ++j) values.push_back(std::bit_cast<double>(next() >> 1));
  for (int j = 0; j < (1 << 19); ++j)
    values.push_back(std::bit_cast<double>(0x3e00000000000000ULL + next() % (64ULL << 52)));
  // Around 1, where the library takes another polynomial, and across that region's edges.
  for (int j = 0; j < (1 << 18); ++j) values.push_back(0.9 + 0.2 * static_cast<double>(next() >> 11) * 0x1p-53);
  for (const std::uint64_t edge : {0x3fee000000000000ULL, 0x3ff1090000000000ULL, 0x3ff0000000000000ULL})
    for (int j = -64; j < 64; ++j) values.push_back(std::bit_cast<double>(edge + static_cast<std::uint64_t>(j)));
  for (const double x : {0.0, -0.0, 1.0, -1.0, DBL_TRUE_MIN, DBL_MIN, DBL_MAX, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e-310,
                         0x1.6p-1, 0x1.6p0})
    values.push_back(x);
  while (values.size() % 8 != 0) values.push_back(2.0);
  expect_library_log(values);
}

// A vector whose lanes take each path at once: the table, the polynomial near 1, exactly 1,
// and the values the library handles apart.
TEST(LaneLog, LanesOfEveryKindSideBySide) {
  if (!lane_log_is_library_log()) GTEST_SKIP() << "the C library's log here is another algorithm";
  expect_library_log({0.5, 1.0 + 0x1p-20, 1.0, -3.0, 0.0, 1e-310, 12345.678, 0.97, HUGE_VAL, NAN, 1.03, 7.0,
                      0.9999, DBL_MAX, DBL_MIN, 1.0 - 0x1p-5});
}

}  // namespace
}  // namespace qorv::core
