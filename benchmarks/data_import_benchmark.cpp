// Reading the largest delimited text file the data input takes (64 MiB): a names row, a few
// rows of data and then nothing but line feeds, through the data input entry as the user
// reads it. The file is made in the temporary folder when the program starts and removed
// when it ends. Run it under `/usr/bin/time -v` to see the peak memory of the read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/channels.h"
#include "engine/core/engine_state.h"
#include "engine/core/workspace.h"
#include "engine/data/data_import.h"
#include "shared/file_reading.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/line_feed_file.h"

namespace {

using namespace qorv;

/// The 64 MiB file, there for as long as the program runs.
class LineFeedFile {
 public:
  LineFeedFile()
      : path_(std::filesystem::temp_directory_path() /
              ("zv-import-benchmark-" + std::to_string(::getpid()) + ".csv")) {
    written_ = zv_test::write_line_feed_file(path_);
  }
  ~LineFeedFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  LineFeedFile(const LineFeedFile&) = delete;
  LineFeedFile& operator=(const LineFeedFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool written() const { return written_; }

 private:
  std::filesystem::path path_;
  bool written_ = false;
};

const LineFeedFile& line_feed_file() {
  static const LineFeedFile file;
  return file;
}

void BM_ImportTextOfLineFeeds(benchmark::State& state) {
  const std::filesystem::path& path = line_feed_file().path();
  if (!line_feed_file().written()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  core::reset_engine_state();
  for (auto _ : state) {
    dialog_script::reset();
    dialog_script::load("yesno \"can take a long time\" -> yes\n");
    if (!core::open_channel(core::channel::kDataInput, path, core::OpenMode::kOld)) {
      state.SkipWithError("the file cannot be opened");
      break;
    }
    const bool read = data::IMPORTTEXTFILE(core::channel::kDataInput);
    if (!read || core::globals().nobs != 3) {
      state.SkipWithError("the file was not read as three observations");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file_reading::kMaxFileBytes));
}
BENCHMARK(BM_ImportTextOfLineFeeds)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
