/*
 * Dispatches a system-estimation choice to the VAR, cointegration or SURE routine, using the
 * equation list in the driver state. Each case sets the estimation method code through a guard,
 * which puts the previous code back when the case returns. For a VAR, `split` divides the list
 * into leading endogenous positions and trailing deterministic ones. For cointegration, `split`
 * packs two counts as thousands and remainder. The endogenous names are screened for "(" before
 * either estimator runs.
 */
#include "engine/multi/system_estimate.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/driver_state.h"
#include "engine/core/report_lines.h"
#include "engine/core/workspace.h"
#include "engine/multi/cvar_driver.h"
#include "engine/multi/sure_estimate.h"
#include "engine/multi/var_estimate.h"
#include "engine/single/estimation_state.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::multi {

namespace {

/// Restores the method code of the estimation state when the call ends, however it ends.
class MethodCodeGuard {
 public:
  // Saves the current method code before overwriting it, so the destructor can restore it on every
  // return path.
  explicit MethodCodeGuard(int code) : saved_(single::estimation().method) { single::estimation().method = code; }
  ~MethodCodeGuard() { single::estimation().method = saved_; }
  MethodCodeGuard(const MethodCodeGuard&) = delete;
  MethodCodeGuard& operator=(const MethodCodeGuard&) = delete;

 private:
  int saved_;
};

/// The names of list positions 1..k; the first containing "(" is refused with its message.
bool endogenous_names_valid(const std::vector<int>& list, int k) {
  // Also bounded by the list size, so a `k` larger than the list cannot index past it.
  for (int i = 0; i < k && i < static_cast<int>(list.size()); ++i) {
    const std::string name = core::variable_name(list[static_cast<std::size_t>(i)]);
    if (name.find('(') == std::string::npos) continue;
    std::string text(core::kMessageWidth, ' ');
    // Overwrites the start of a blank message-width line with the padded name; the refusal text is
    // then appended after it.
    text.replace(0, 10 + limits::kNameWidth, " Variable " + fixed_text::pad(name, limits::kNameWidth));
    core::APPENDTEXT(text, 1, "is not valid for inclusion in the VAR!");
    core::SHOWMESSAGE(text);
    return false;
  }
  return true;
}

}  // namespace

CointegrationSplit split_cointegration_count(int split) {
  // Integer division splits the code: 2003 gives d = 2 and e = 3, and 15 gives d = 0 and e = 15.
  const int d = split / 1000;
  return CointegrationSplit{d, split - 1000 * d};
}

bool SYSTEMESTIMATE(int& choice, int split, int& order_word, const SystemServices& services) {
  const std::vector<int>& list = core::driver_state().equation;
  const int nregs = static_cast<int>(list.size()) - 1;
  switch (choice) {
    case kVarChoice: {
      MethodCodeGuard guard(kVarMethod);
      // With `nregs` being size minus one, `k` equals size minus `split`. A list of 5 with `split`
      // 2 gives 3 endogenous and 2 deterministic. The clamp keeps both iterator ranges inside the
      // list.
      const int k = std::clamp(nregs - split + 1, 0, static_cast<int>(list.size()));
      if (!endogenous_names_valid(list, k)) return false;
      VARESTIMATE(std::vector<int>(list.begin(), list.begin() + k), std::vector<int>(list.begin() + k, list.end()),
                  services);
      return false;
    }
    case kCointegratingChoice: {
      MethodCodeGuard guard(kCointegratingMethod);
      const CointegrationSplit counts = split_cointegration_count(split);
      if (!endogenous_names_valid(list, nregs - counts.d + 1)) return false;
      // Both counts must be non-negative, and together they must leave at least one list entry
      // beyond them.
      if (counts.d < 0 || counts.e < 0 || counts.d + counts.e >= static_cast<int>(list.size())) return false;
      COINTDRIVER(list, counts.d, counts.e, order_word, services);
      return false;
    }
    case kSureChoice:
    case kRestrictedSureChoice: {
      MethodCodeGuard guard(choice == kSureChoice ? kSureMethod : kRestrictedSureMethod);
      // The caller's choice is cleared before SURE runs, and only this case passes back a result
      // from its estimator.
      choice = 0;
      return SUREESTIMATE(services);
    }
    default:
      return false;
  }
}

}  // namespace qorv::multi
