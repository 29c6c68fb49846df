/*
 * Holds at most one pending failure notice. Each leave call replaces it, take_notice hands it over
 * and clears it, and an engine reset clears it too.
 */
#include "engine/single/failure_notice.h"

#include <utility>

#include "engine/core/engine_state.h"

namespace qorv::single {

namespace {

FailureNotice g_notice;
const core::ResetRegistration kReset{[] { g_notice = FailureNotice{}; }};

}  // namespace

void leave_notice(core::MessageLines lines) {
  g_notice = FailureNotice{.kind = FailureNotice::Kind::kMessageFile, .lines = lines, .text = {}};
}

void leave_error_notice(std::string text) {
  g_notice = FailureNotice{.kind = FailureNotice::Kind::kError, .lines = {0, 0}, .text = std::move(text)};
}

void leave_no_memory_notice() { g_notice = FailureNotice{.kind = FailureNotice::Kind::kNoMemory, .lines = {0, 0}, .text = {}}; }

// Swapping in an empty notice makes a second take return kNone.
FailureNotice take_notice() { return std::exchange(g_notice, FailureNotice{}); }

}  // namespace qorv::single
