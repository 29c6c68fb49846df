#include "engine/core/num/lane_log.h"

#include <bit>
#include <cfloat>
#include <cstddef>
#include <vector>

namespace qorv::core {

namespace {

/// Values that exercise every path of the log: each table interval at several points and
/// exponents, the neighbourhood of 1 where the other polynomial serves, the values the
/// library handles apart, and a spread of arbitrary ones.
std::vector<double> probe_values() {
  std::vector<double> values;
  for (const int exponent : {-1021, -600, -30, -5, -1, 0, 1, 7, 30, 600, 1023})
    for (std::uint64_t interval = 0; interval < 128; ++interval)
      for (const std::uint64_t within : {0ULL, 1ULL, 0x5555555555ULL, 0x1234567890ULL, (1ULL << 45) - 1}) {
        const std::uint64_t z = 0x3fe6000000000000ULL + (interval << 45) + within;
        const double x = std::ldexp(std::bit_cast<double>(z), exponent);
        if (x > 0.0 && std::isfinite(x)) values.push_back(x);
      }
  for (int j = -300; j <= 300; ++j) values.push_back(1.0 + j * 0x1p-12);
  for (int j = -64; j <= 64; ++j) values.push_back(1.0 + j * DBL_EPSILON);
  for (const double x : {0.0, -0.0, -1.0, 1e-310, DBL_TRUE_MIN, DBL_MIN, DBL_MAX, HUGE_VAL, -HUGE_VAL, std::nan("")})
    values.push_back(x);
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  for (int j = 0; j < 4096; ++j) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    values.push_back(std::bit_cast<double>(0x3f50000000000000ULL + (state >> 11) % (20ULL << 52)));  // [2^-10, 2^10)
  }
  while (values.size() % 8 != 0) values.push_back(1.0);
  return values;
}

bool check() {
  const std::vector<double> values = probe_values();
  for (std::size_t at = 0; at < values.size(); at += 8) {
    double y[8];
    lane_log<8>(values.data() + at, y);
    for (std::size_t i = 0; i < 8; ++i)
      if (std::bit_cast<std::uint64_t>(y[i]) != std::bit_cast<std::uint64_t>(std::log(values[at + i]))) return false;
  }
  return true;
}

}  // namespace

bool lane_log_is_library_log() {
  static const bool same = check();
  return same;
}

}  // namespace qorv::core
