// What a failed estimate tells the user. The estimators make no dialogue call of their
// own: they leave the notice, and the road shows it as soon as the estimator returns.
#pragma once

#include <string>

#include "engine/core/message_lines.h"

namespace qorv::single {

/// The notice of a failed estimate.
struct FailureNotice {
  enum class Kind {
    kNone,         ///< nothing to tell
    kMessageFile,  ///< lines of the message file
    kError,        ///< an error box
    kNoMemory,     ///< the memory message
  };
  Kind kind = Kind::kNone;
  core::MessageLines lines{0, 0};  ///< with kMessageFile
  std::string text;                ///< with kError
};

/// Leaves lines of the message file for the road to show.
void leave_notice(core::MessageLines lines);
/// Leaves an error box with `text` for the road to show.
void leave_error_notice(std::string text);
/// Leaves the memory message for the road to show.
void leave_no_memory_notice();

/// The notice left since the last take (a later one replaces an earlier one), and none
/// from then on.
FailureNotice take_notice();

}  // namespace qorv::single
