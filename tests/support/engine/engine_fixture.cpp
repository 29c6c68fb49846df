/*
 * Test support for engine tests. EngineTest resets the engine state, the program and temp folder
 * settings and the dialog script before each test, and reports any dialog script failures together
 * with the transcript afterwards. The helpers write a results page to a scratch file and read it
 * back, write a numbered message file, and open a data file through the exchange calls while
 * answering every yes/no dialog with yes.
 */
#include "tests/support/engine/engine_fixture.h"

#include <fstream>
#include <string>

#include "engine/core/channels.h"
#include "engine/core/engine_state.h"
#include "engine/core/report_writer.h"
#include "engine/core/workspace.h"
#include "shared/data_file_kinds.h"
#include "shared/exchange_slots.h"
#include "shared/qorv_api.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/scratch_folder.h"

namespace qorv::testing {

std::filesystem::path program_folder() { return ZV_PROGRAM_FOLDER; }

namespace {

/// This process's own temporary folder, made on first use and removed when the process
/// ends, so that tests running side by side never share a results page or a panel file.
const std::filesystem::path& process_temp_folder() {
  static const zv_test::ScratchFolder folder("zv engine tests");
  return folder.path();
}

}  // namespace

// The trailing slash lets callers append a file name directly.
std::string temp_folder() { return process_temp_folder().string() + "/"; }

std::vector<std::string> page_lines(const std::function<void()>& write) {
  const zv_test::ScratchFolder folder("zv-page-lines");
  const auto path = folder / "J$.OOO";
  // Replace mode on a fresh scratch file means each call sees only what `write` produced.
  EXPECT_TRUE(core::open_channel(core::channel::kResultsPage, path, core::OpenMode::kReplace));
  // copy_flag is set only around `write` and cleared again before the channel closes.
  core::report_writer().copy_flag = true;
  write();
  core::report_writer().copy_flag = false;
  core::close_channel(core::channel::kResultsPage, core::CloseMode::kKeep);
  std::vector<std::string> lines;
  std::ifstream in(path);
  // The scratch folder is still alive here because it is only destroyed when the function returns.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void install_numbered_message_file(const std::filesystem::path& folder, int lines) {
  std::ofstream out(folder / "ERROR4.ZQT", std::ios::binary);
  for (int i = 1; i <= lines; ++i) out << "Line " << i << "\n";
  core::set_char_setting(charset::kProgramFolder, folder.string());
}

bool open_data_file(const std::filesystem::path& path) {
  int32_t kind = data_files::kInputText;
  int16_t slot = slots::kDataInputKind;
  // The kind, then the file name with its length and code, are registered before DRIVER runs the
  // request.
  REGISTERINT(&kind, &slot);
  const std::string name = path.string();
  const int16_t length = static_cast<int16_t>(name.size()), code = charset::kDataFile;
  REGISTERCHAR(name.c_str(), &length, &code);
  // Replaces any loaded script, so every yesno dialog during the open is answered yes.
  dialog_script::load("yesno -> yes\n");
  int16_t request = 1;
  DRIVER(&request);
  // DRIVER writes its result back into request; 0 is taken as success.
  return request == 0;
}

void EngineTest::SetUp() {
  // The engine state is reset first so that the folder settings made next are not wiped by that
  // reset.
  core::reset_engine_state();
  core::set_char_setting(charset::kProgramFolder, program_folder().string());
  core::set_char_setting(charset::kTempFolder, temp_folder());
  dialog_script::reset();
}

void EngineTest::TearDown() {
  // In a strict script these failures also include expectations that were never used.
  const auto failures = dialog_script::failures();
  if (failures.empty()) return;
  std::string text = "the dialog script failed:\n";
  for (const std::string& f : failures) text += "  " + f + "\n";
  text += "transcript:\n" + dialog_script::transcript_text();
  ADD_FAILURE() << text;
}

}  // namespace qorv::testing
