/*
 * Keeps the engine's single DriverState, returned to its defaults whenever the registered reset
 * runs, and hands it out by reference.
 */
#include "engine/core/driver_state.h"

#include "engine/core/engine_state.h"
#include "engine/core/workspace.h"

namespace qorv::core {

namespace {
DriverState g_driver;
const ResetRegistration g_reset([] { g_driver = DriverState{}; });
}  // namespace

DriverState& driver_state() { return g_driver; }

void whole_command_range() {
  // Observations count from 1, so 1..nobs is every observation.
  g_driver.command_first = 1;
  g_driver.command_last = globals().nobs;
}

}  // namespace qorv::core
