// The system kinds: the options of the System Estimation Menu and the values of its preset
// slot (exchange slot 9); the program's Multivariate methods stand in the menu's order.
#pragma once

namespace system_kinds {

enum SystemKind : int {
  kVar = 1,             ///< an unrestricted VAR or AR model
  kCointegrating = 2,   ///< a cointegrating VAR
  kSure = 3,            ///< a system of equations by SURE
  kRestrictedSure = 4,  ///< a restricted system by SURE
  kSystemKindCount      ///< not a kind: one more than the last
};

/// Whether the kind's estimator runs the whole request itself, rather than going through
/// the road's estimation loop: the SURE systems (a code above the kinds goes the same way,
/// since no loop fits it).
constexpr bool runs_whole_request(int kind) { return kind >= kSure; }

}  // namespace system_kinds
