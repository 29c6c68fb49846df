// The missing-value code under the one-letter name the tests' tables of values use:
// {1, M, 3} is a row whose second value is missing.
#pragma once

#include "shared/exchange_slots.h"

namespace zv_test {

inline constexpr double M = limits::kMissing;

}  // namespace zv_test
