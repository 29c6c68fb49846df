// Messages that name a file: the sentence stays whole and the name gives way.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/dialog_bridge.h"

namespace qorv::core {

/// `path` in at most `room` bytes: whole when it fits, else its start and its end with
/// "..." between them (the start gets the odd byte; neither part splits a UTF-8 character,
/// so a part may come out a byte or three short). Just "..." when `room` holds no more.
std::string shortened_path(std::string_view path, std::size_t room);

/// `before` + `path` + `after`, the path shortened in its middle so that the whole text
/// takes at most `width` bytes: a message box cuts its text at `kMessageWidth`, and a long
/// path would otherwise take the sentence's end with it. When `before` and `after` alone
/// exceed `width`, the path is "..." and the box cuts the rest.
std::string sentence_with_path(std::string_view before, std::string_view path, std::string_view after,
                               std::size_t width = kMessageWidth);

}  // namespace qorv::core
