/*
 * Builds paths in the temporary folder named by a character setting and composes the error text
 * shown when a file there cannot be made. It also starts or empties the editor panel file on its
 * channel and opens the file the user chooses for output. `temp_file_path` and `temp_file_message`
 * read the setting afresh on each call. `OPENTEMPFILE` resets the report writer's panel line
 * counter, which the panel writes then count from zero.
 */
#include "engine/core/output_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/file_names.h"
#include "engine/core/path_in_message.h"
#include "engine/core/report_writer.h"
#include "engine/core/workspace.h"
#include "shared/file_reading.h"
#include "shared/fixed_text.h"
#include "shared/temp_files.h"

namespace qorv::core {

namespace {

// Blanks around the setting are dropped, so a setting of only blanks gives an empty folder.
std::string temp_folder_setting() { return std::string(fixed_text::trim(char_setting(charset::kTempFolder))); }

std::filesystem::path panel_path() { return temp_file_path(temp_files::kEditorPanel); }

}  // namespace

std::filesystem::path temp_file_path(std::string_view name) {
  return std::filesystem::path(temp_folder_setting()) / name;
}

std::string temp_file_message(std::string_view message, std::error_code why) {
  // Trailing slashes go so the folder reads cleanly in the message, but a lone "/" is kept because
  // the loop stops at size 1.
  std::string folder = temp_folder_setting();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The folder and the reason go on a line of their own after the message's first line; a
  // long folder loses its middle, so that the message keeps every word of its own.
  const std::size_t cut = std::min(message.find('\r'), message.size());
  const std::string before = std::string(message.substr(0, cut)) + "\r";
  // With no folder the reason line says so instead of naming a path, and `why` is not used.
  if (folder.empty()) return before + "There is no folder for temporary files" + std::string(message.substr(cut));
  // The folder alone is shortened so that `before`, the folder, the reason and the rest fit the
  // message width.
  return sentence_with_path(before, folder, ": " + why.message() + std::string(message.substr(cut)));
}

void OPENTEMPFILE(int mode, int& status) {
  if (mode == kCreatePanel) {
    // Closing first means a panel file already open is started anew rather than appended to.
    close_channel(channel::kEditorPanel);
    status = 0;
    if (!open_channel(channel::kEditorPanel, panel_path(), OpenMode::kScratch)) {
      status = 1;
      SHOWOK(kError, kNoHelp, temp_file_message(kTempFileMessage, last_channel_failure()));
    }
    // The counter is reset even when the open failed, so later panel lines count from zero either
    // way.
    report_writer().panel_lines = 0;
  } else if (mode == kDeletePanel) {
    close_channel(channel::kEditorPanel);
    // Channel 55 is closed before the file is discarded.
    discard_scratch_file(panel_path());
  }
}

void OPENFILE(int& kind, std::string_view extension, std::string& name) {
  // An unknown kind is refused before any dialog is shown.
  if (kind != kTextDataFile && kind != kZvdDataFile && kind != kEditorTextFile) {
    kind = 0;
    return;
  }
  // Kind 3 gets the plain save mode of the dialog; both data kinds get the data-file mode.
  const int mode = kind == kEditorTextFile ? kSaveFile : kSaveDataFile;
  if (!core::GETFILENAME(name, extension, mode)) {
    kind = 0;
    return;
  }
  bool ready = false;
  if (kind == kZvdDataFile) {
    // A bare name has no parent, so its folder is taken as the working folder ".".
    std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (folder.empty()) folder = ".";
    // Nothing is opened for kind 2: the target must report no failure and its folder must accept
    // new files.
    ready = file_reading::writable_target(name) == file_reading::Failure::kNone &&
            temp_files::folder_is_writable(folder);
  } else {
    // Kinds 1 and 3 open channel 9 in the replace-safely mode, so the caller's close decides
    // whether an existing file is replaced.
    ready = open_channel(channel::kUserOutput, name, OpenMode::kReplaceSafely);
  }
  if (!ready) {
    // The error box comes before `kind` is cleared, so the caller only sees 0.
    core::FILEERRORBOX();
    kind = 0;
  }
}

}  // namespace qorv::core
