// What a test passes to the dialog library's exports as the engine does: texts in
// blank-padded fields of a fixed width, and the session's temporary folder, where the
// library reads and writes its files.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "shared/temp_files.h"

namespace zv_test {

/// A blank-padded field of `width` characters.
inline std::string field(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, std::min(text.size(), width));
  out.resize(width, ' ');
  return out;
}

/// The session's temporary folder, as the dialog library's environment names it.
inline std::string session_folder() { return std::getenv(temp_files::kSessionFolderVariable); }

}  // namespace zv_test
