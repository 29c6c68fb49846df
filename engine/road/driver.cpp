// DRIVER: the engine's single entry for work.
#include <exception>
#include <new>
#include <string>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/driver_state.h"
#include "engine/core/report_writer.h"
#include "engine/core/results_page.h"
#include "engine/core/temp_variables.h"
#include "engine/core/workspace.h"
#include "engine/data/data_input.h"
#include "engine/road/request_road.h"
#include "shared/qorv_api.h"
#include "shared/request_codes.h"

namespace {

using namespace qorv::core;

/// The sample slots name the whole data set.
void whole_sample_slots() {
  set_slot(slots::kSampleEnd, globals().nobs);
  set_slot(slots::kSampleStart, 1);
}

/// Work done on every entry: the plots-kept half of slot 29, the equation-box words and
/// the abort flag are cleared.
void entry_work() {
  const int32_t counters = slot(slots::kPlotCounters);
  set_slot(slots::kPlotCounters, slots::make_plot_counters(0, slots::running_plot_number(counters)));
  set_slot(slots::kEquationBoxRequest, 0);
  set_slot(slots::kEquationBoxDone, 0);
  driver_state().abort = false;
}

/// First-request initialisation: the workspace layout, limits and data-set words, and the
/// estimation services' option words (in the driver's state, at their load-time values).
void first_request() {
  Globals& g = globals();
  if (g.workspace_set) return;
  set_workspace();
  g.sample_start = 0;
  g.sample_end = 0;
  g.nobs = slot(slots::kNumObservations) > 0 ? slot(slots::kNumObservations) : 0;
  g.frequency = slot(slots::kFrequency);
  g.max_vars = limits::max_vars_for(g.nobs);
  whole_sample_slots();
  whole_command_range();
}

/// Request 1: read or define a data set. The result is the data input's status.
int16_t load_data() {
  int next_step = 0;
  qorv::data::DATAINPUTMENU(next_step);
  whole_command_range();
  driver_state().data_loaded = true;
  whole_sample_slots();
  driver_state().new_data = true;
  return static_cast<int16_t>(next_step);
}

/// The box for a failure that reached the entry: the routine and what failed, as the
/// engine's checks word their exceptions ("ROUTINE: what failed").
std::string internal_error_text(std::exception_ptr failure) {
  std::string what;
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    what = ": out of memory";
  } catch (const std::exception& e) {
    what = std::string(" in ") + e.what();
  } catch (...) {
  }
  return "Internal error" + what + ". The request was stopped.";
}

/// After a failure inside a request: an open results page is closed unseen, files being
/// written are dropped (their targets keep what they held), the request's temporary
/// variables go, the busy state ends, and the failure is shown. The data stay as the last
/// completed step left them: every step writes a series whole or not at all.
void end_failed_request(std::exception_ptr failure) noexcept {
  try {
    SHOWRESULTS(kClosePageUnseen);
  } catch (...) {
  }
  try {
    close_all_channels();
    report_writer().copy_flag = false;
    delete_temporaries();
    set_slot(slots::kNumVariables, globals().nvars);
    STOPCALC();
    SHOWOK(kError, kNoHelp, internal_error_text(failure));
  } catch (...) {
    // Only a dialog library that fails in turn gets here: the request has ended anyway.
  }
}

}  // namespace

extern "C" void DRIVER(int16_t* request) {
  if (request == nullptr) return;
  const int16_t code = *request;
  try {
    entry_work();
    first_request();
    if (code != requests::kRunAction) whole_command_range();
    switch (code) {
      case requests::kInputData: *request = load_data(); break;
      case requests::kRunAction: *request = static_cast<int16_t>(qorv::road::run_request()); break;
      default: break;
    }
  } catch (...) {
    end_failed_request(std::current_exception());
    *request = code == requests::kInputData ? -1 : static_cast<int16_t>(slots::plots_kept(slot(slots::kPlotCounters)));
  }
  // The method and VAR presets steer one request only: an order or case the request did
  // not use must not answer the next one's question.
  if (code == requests::kRunAction)
    for (const int16_t preset : {slots::kMethodPreset, slots::kVarOrderPreset, slots::kVarOptionPreset})
      set_slot(preset, slots::kUnset);
}
