/*
 * Runs one engine request with the busy state held for just the call, then updates the host's copy
 * of the data set and its remembered sample from the engine. Both entry points share
 * request_and_follow and differ only in the shape the read-back starts from.
 */
#include "app/engine_request.h"

#include <QApplication>

#include "app/engine_link.h"
#include "app/modal_hint.h"

namespace zelvorin {

namespace {

// Compares every field that places the observations, but not the variable count, so adding or
// dropping variables keeps the sample.
bool same_observations(const DataShape& a, const DataShape& b) {
  return a.nobs == b.nobs && a.frequency == b.frequency && a.start_year == b.start_year &&
         a.start_period == b.start_period && a.century_base == b.century_base;
}

void follow_engine(HostState& state, const DataShape& base) {
  const DataShape before = state.ws.shape;
  // A failed read-back leaves the remembered sample as it was.
  if (!read_back_data_set(state.ws, base)) return;
  const int nobs = state.ws.shape.nobs;
  // Example: a sample of 10 to 120 over a data set now holding 100 observations becomes 1 to 100.
  if (!same_observations(before, state.ws.shape) || state.sample_start < 1 || state.sample_end > nobs ||
      state.sample_start > state.sample_end) {
    state.sample_start = 1;
    state.sample_end = nobs;
  }
}

/// The program's busy state (wait cursor, windows refusing work) for the life of a
/// request, ended on every way out of it.
class BusyRequest {
 public:
  explicit BusyRequest(HostState& state) : state_(state) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    state_.busy = true;
  }
  ~BusyRequest() {
    state_.busy = false;
    QApplication::restoreOverrideCursor();
  }
  BusyRequest(const BusyRequest&) = delete;
  BusyRequest& operator=(const BusyRequest&) = delete;

 private:
  HostState& state_;
};

int request_and_follow(HostState& state, requests::Request request, const DataShape& base) {
  const ModalHint hint;
  int result = 0;
  {
    const BusyRequest busy(state);
    result = engine::driver(request);
  }
  if (request != requests::kInputData || result != -1) follow_engine(state, base);
  return result;
}

}  // namespace

int run_request(HostState& state, requests::Request request) { return request_and_follow(state, request, state.ws.shape); }

int run_data_request(HostState& state, const DataShape& registered) {
  return request_and_follow(state, requests::kInputData, registered);
}

}  // namespace zelvorin
