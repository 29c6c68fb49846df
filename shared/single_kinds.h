// The single-equation kinds: the options of the Single Equation Estimation Menu, the values
// of its preset slot (exchange slot 6), and, one less, the method pages of the program's
// estimation window, which stand in the menu's order.
#pragma once

namespace single_kinds {

enum SingleKind : int {
  kLinearRegression = 1,
  kRecursive = 2,
  kRolling = 3,
  kNonLinear = 4,
  kFullyModified = 5,
  kArdl = 6,
  kLogitProbit = 7,
  kSingleKindCount  ///< not a kind: one more than the last
};

/// Whether a request of this kind carries the window's size box (exchange slot 24): the
/// rolling window, the lag truncation of the fully modified estimator, the largest lag of
/// the ARDL order selection.
constexpr bool takes_window_size(int kind) { return kind == kRolling || kind == kFullyModified || kind == kArdl; }

/// Whether a size of 0 is a size for this kind (no lag truncation) rather than no answer.
constexpr bool zero_is_a_size(int kind) { return kind == kFullyModified; }

}  // namespace single_kinds
