// A delimited text file of the largest size the data input takes: a names row, three rows
// of data, then nothing but line feeds up to the cap. The test of the data input's memory
// and its benchmark read the same file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "shared/file_reading.h"

namespace zv_test {

/// The head of the file: a names row and three rows of data.
inline constexpr std::string_view kLineFeedFileHead = "obs,X\n1,2\n2,3\n3,5\n";

/// Writes the file at `path`; false when it could not be written whole.
inline bool write_line_feed_file(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << kLineFeedFileHead;
  const std::string block(1 << 20, '\n');
  for (std::size_t left = file_reading::kMaxFileBytes - kLineFeedFileHead.size(); left > 0 && out;) {
    const std::size_t n = left < block.size() ? left : block.size();
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  out.close();
  return static_cast<bool>(out);
}

}  // namespace zv_test
