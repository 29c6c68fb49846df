// Whole delimited text files as the program reads them: the bytes written to a file, read
// through the data-input channel (byte-order marks and every kind of line end) and then
// by the delimited-text reader. A file read gives a data set the workspace can hold, with
// distinct names of 1 to 9 characters and finite values; a refusal is a message.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/channels.h"
#include "engine/data/text_import.h"
#include "engine/data/text_records.h"
#include "shared/exchange_slots.h"

namespace {

/// A folder of this process's own, removed with what it holds when the process ends.
struct InputFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("fuzz_delimited_file-" + std::to_string(::getpid()));
  InputFolder() { std::filesystem::create_directories(path); }
  ~InputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

/// The file each input is written to.
const std::filesystem::path& input_file() {
  static const InputFolder folder;
  static const std::filesystem::path path = folder.path / "input.csv";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path& path = input_file();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  namespace core = qorv::core;
  if (!core::open_channel(core::channel::kDataInput, path, core::OpenMode::kOld)) return 0;
  const auto records = qorv::data::read_all_records(core::channel::kDataInput, qorv::data::BlankRecords::kDrop);
  core::close_channel(core::channel::kDataInput);
  if (!records) return 0;
  const auto result = qorv::data::read_delimited_text(*records);
  if (!result.ok) {
    if (result.message.text.empty()) std::abort();
    return 0;
  }
  const auto& d = result.data;
  if (d.nobs < 1 || d.nobs > limits::kMaxObs || d.nvars() < 1 || d.nvars() > limits::kMaxVars ||
      d.values.size() != static_cast<std::size_t>(d.nobs) * d.nvars() || d.descs.size() != d.names.size() ||
      d.frequency < 1 || d.frequency > 5 || static_cast<long>(d.values.size()) > limits::kCapacity)
    std::abort();
  for (std::size_t j = 0; j < d.names.size(); ++j) {
    if (d.names[j].empty() || d.names[j].size() > static_cast<std::size_t>(limits::kNameMax)) std::abort();
    for (std::size_t k = 0; k < j; ++k)
      if (d.names[k] == d.names[j]) std::abort();
  }
  for (double v : d.values)
    if (!std::isfinite(v)) std::abort();
  return 0;
}
