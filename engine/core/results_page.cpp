/*
 * Collects each report as a page in two scratch files, shows it in the results viewer, and on the
 * viewer's answer copies the page to a results file or writes the edited equation as a model file.
 * `SHOWRESULTS` routes by mode: mode 1 opens a page, first showing any page still open; modes 2
 * and 3 close and show it; any other mode closes it unseen. `report_writer().copy_flag` marks an
 * open page, and `lost_page` marks one whose files could not be created, so that closing it shows
 * nothing. Saving goes through `channel::kSavedResults`, after asking whether an existing file is
 * overwritten or appended to.
 */
#include "engine/core/results_page.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/engine_state.h"
#include "engine/core/output_files.h"
#include "engine/core/path_in_message.h"
#include "engine/core/report_writer.h"
#include "engine/core/text_format.h"
#include "engine/core/workspace.h"
#include "shared/file_reading.h"
#include "shared/fixed_text.h"
#include "shared/pravel_api.h"
#include "shared/temp_files.h"

namespace qorv::core {

namespace {

// Registers a reset that returns the file names and `lost_page` to their defaults together with
// the engine.
const ResetRegistration kReset{[] { results_page() = ResultsPageState{}; }};

constexpr std::string_view kEditorTitle =
    "Use the editor to edit equation specification. Press OK to add to model file.";
constexpr int kModelFormatHelp = 129;

/// The error box of a results or model file that could not be written.
void show_not_saved(std::string_view name) {
  SHOWOK(kError, kNoHelp, sentence_with_path("Could not save to this file\r", name, ""));
}

/// The file-exists question and the opening of channel 10 on `name`: a new file, or an
/// existing one overwritten or appended to. False when the user quit or the file cannot
/// be written (the user has been told).
bool open_saved_file(const std::string& name) {
  std::error_code ec;
  // The mode for a file that does not exist yet; it stays in force unless the user picks append.
  OpenMode mode = OpenMode::kReplaceSafely;
  // A folder, FIFO or device is refused before the question of overwriting it.
  const bool writable = file_reading::writable_target(name) == file_reading::Failure::kNone;
  if (writable && std::filesystem::exists(name, ec)) {
    const std::array<std::string, 3> options = {"Quit", "Overwrite existing file", "Append to existing file"};
    int status = kDialogCancel;
    int index = 2;
    ASKONEOPTION(kNoHelp, status, index, sentence_with_path("File ", fixed_text::trim(name), " exists"), options);
    // Indices count from 0 in `options`: 0 or a cancelled dialog quits, 1 overwrites, and anything
    // else appends.
    if (status != kDialogOk || index == 0) return false;
    mode = index == 1 ? OpenMode::kReplaceSafely : OpenMode::kAppendSafely;
  }
  // A target that is not writable is never opened and goes straight to the error box.
  if (writable && open_channel(channel::kSavedResults, name, mode)) return true;
  show_not_saved(name);
  return false;
}

/// Closes channel 10, telling the user when the file could not be completed.
void close_saved_file(const std::string& name) {
  if (!close_channel(channel::kSavedResults)) show_not_saved(name);
}

/// Up to `most` records of `path`, each padded or cut to `width` columns.
std::vector<std::string> read_page(const std::filesystem::path& path, std::size_t most, int width) {
  std::vector<std::string> lines;
  // A page file that cannot be opened gives no lines, so the saved file is left empty.
  if (!open_channel(channel::kResultsPage, path, OpenMode::kOld)) return lines;
  std::string record;
  // Reading stops at `most` records or at the first read that is not `kOk`.
  while (lines.size() < most && read_record(channel::kResultsPage, record) == ReadStatus::kOk) {
    lines.push_back(fixed_text::pad(record, static_cast<std::size_t>(width)));
  }
  close_channel(channel::kResultsPage);
  return lines;
}

void save_results_file() {
  const std::string name = results_page().results_file;
  if (!open_saved_file(name)) return;
  // `SIZE_MAX` takes the whole page, each record fitted to 78 columns.
  for (const std::string& line : read_page(results_page_path(), SIZE_MAX, kResultsRecordWidth)) {
    write_record(channel::kSavedResults, line);
  }
  close_saved_file(name);
}

void save_model_file() {
  const std::array<std::string, 5> options = {
      "0. Quit", "1. Save in MOD Zelvorin model file format", "2. Save in TXT Winsolve model file format",
      "3. Save in MOD National Institute model file format",
      "4. Save in MOD London Business School model file format"};
  int status = kDialogCancel;
  int format = kModelOwn;
  ASKONEOPTION(kModelFormatHelp, status, format, "Model file format", options);
  // A cancelled menu, "0. Quit" or any format outside 1..4 returns before the editor is shown.
  if (status != kDialogOk || format < kModelOwn || format > kModelLondon) return;

  // At most `kBlockLines` records of `kBlockWidth` columns are packed into the single text the
  // editor edits in place.
  std::string text = PACKLINES(read_page(model_page_path(), kBlockLines, kBlockWidth));
  exchange().prompt = fixed_text::pad(kEditorTitle, charset::kPromptWidth);
  EDITTEXTFILE(kEditorTitle, kBlockWidth, kBlockLines, kNoHelp, status, 0, "EQU", text);

  const std::string name = results_page().model_file;
  if (!open_saved_file(name)) return;
  for (const std::string& record : model_file_records(text, format)) write_record(channel::kSavedResults, record);
  close_saved_file(name);
}

void open_page() {
  ResultsPageState& s = results_page();
  // A page still open is closed and shown before the new one starts.
  if (report_writer().copy_flag) SHOWRESULTS(kShowPage);
  // Set before the files are opened, so a failed page still counts as open; `show_page` then sees
  // `lost_page` and returns without a box.
  report_writer().copy_flag = true;
  // If the results page fails, `&&` skips the model page; both are closed with delete either way.
  const bool page = open_channel(channel::kResultsPage, results_page_path(), OpenMode::kScratch) &&
                    open_channel(channel::kModelPage, model_page_path(), OpenMode::kScratch);
  s.lost_page = !page;
  if (s.lost_page) {
    // The failure is read before the two closes, so the box reports why the open failed.
    const std::error_code why = last_channel_failure();
    close_channel(channel::kResultsPage, CloseMode::kDelete);
    close_channel(channel::kModelPage, CloseMode::kDelete);
    SHOWOK(kError, kNoHelp, temp_file_message(kTempFileMessage, why));
  }
}

/// Closes both page files; false, with `why`, when either was not written whole.
bool close_page(std::error_code& why) {
  // Both channels are closed even when the first fails; `why` keeps the first failure.
  bool whole = close_channel(channel::kResultsPage);
  if (!whole) why = last_channel_failure();
  if (!close_channel(channel::kModelPage) && whole) {
    whole = false;
    why = last_channel_failure();
  }
  // Clearing the flag marks that no page is open.
  report_writer().copy_flag = false;
  return whole;
}

void show_page(int mode) {
  ResultsPageState& s = results_page();
  // Read before `close_page` clears the flag.
  const bool was_open = report_writer().copy_flag;
  write_record(channel::kResultsPage, "\f");
  std::error_code why;
  const bool whole = close_page(why);
  // Nothing is shown for a page that was never open or was lost; `lost_page` is cleared for the
  // next page.
  if (!was_open || s.lost_page) {
    s.lost_page = false;
    return;
  }
  // A page cut short by a full disk, a file size limit or a failing device is never
  // shown as if it were the whole result.
  if (!whole) {
    SHOWOK(kError, kNoHelp, temp_file_message(kTempFileMessage, why));
    return;
  }
  const int action = SHOWRESULTSPAGE(results_page_path().string(), s.results_file, s.model_file,
                                     mode == kShowPageWithModel ? results_action::kModelOffered
                                                                : results_action::kNoModel);
  if (action == results_action::kSaveResults) {
    save_results_file();
  } else if (action == results_action::kSaveModel) {
    save_model_file();
  }
}

/// True when `text[a..b]` (from 1) is all blank.
bool all_blank(std::string_view text, int a, int b) {
  // Columns `a` and `b` count from 1 and are both included: a=61, b=120 checks `substr(60, 60)`.
  return text.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)).find_first_not_of(' ') ==
         std::string_view::npos;
}

}  // namespace

ResultsPageState& results_page() {
  // A function-local static, created on the first call and shared by every caller.
  static ResultsPageState state;
  return state;
}

std::filesystem::path results_page_path() { return temp_file_path(temp_files::kResultsPage); }
std::filesystem::path model_page_path() { return temp_file_path(temp_files::kModelPage); }

void SHOWRESULTS(int mode) {
  set_slot(slots::kEquationBoxRequest, 0);
  // Only a setting that starts with a blank is left-justified and stored back.
  if (char_setting(charset::kTempFolder).starts_with(' ')) {  // else it is left-justified already
    std::string folder(char_setting(charset::kTempFolder));
    LEFTJUSTIFY(folder);
    set_char_setting(charset::kTempFolder, folder);
  }

  if (mode == kOpenPage) {
    open_page();
    return;
  }
  if (mode == kShowPage || mode == kShowPageWithModel) {
    show_page(mode);
  } else {
    // Failures are ignored when the page is closed unseen.
    std::error_code unseen;
    close_page(unseen);
    results_page().lost_page = false;
  }
}

std::vector<std::string> cut_model_text(std::string_view text) {
  // Unpacking and repacking puts the text into the `kBlockLength`-character block layout before it
  // is cut.
  const std::string block = PACKLINES(UNPACKLINES(text));
  constexpr int kLast = kBlockLength;
  std::vector<std::string> pieces;
  int s = 1;
  while (s <= kLast) {
    int e = std::min(s + kModelPieceWidth - 1, kLast);
    // A window that is all blank is skipped; when it is the last window, the loop ends.
    if (all_blank(block, s, e)) {
      if (e == kLast) break;
      s = e + 1;
      continue;
    }
    if (e < kLast) {
      // Searches back from column e for the last blank; with s=1 and a blank at column 45, e
      // becomes 45 and the piece is columns 1..45, trailing blank included, and the next window
      // starts at 46.
      const std::size_t blank = block.rfind(' ', static_cast<std::size_t>(e - 1));
      // A blank before column s counts as none, so a window with no blank is cut hard at 60
      // columns; the last window is never shortened.
      if (blank != std::string::npos && static_cast<int>(blank) >= s - 1) {
        e = static_cast<int>(blank) + 1;
        // When everything up to the last blank is blank, as with columns 1..3 blank and 4..60 not,
        // those leading blanks are skipped and the window restarts at column 4.
        if (all_blank(block, s, e)) {
          s = e + 1;
          continue;
        }
      }
    }
    pieces.push_back(block.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1)));
    s = e + 1;
  }
  return pieces;
}

std::vector<std::string> model_file_records(std::string_view text, int format) {
  const std::vector<std::string> pieces = cut_model_text(text);
  // Both marks are 10 columns wide, so pieces line up whichever mark leads them.
  const std::string first_mark = "*" + std::string(9, ' ');
  const std::string next_mark = "*    &    ";
  std::vector<std::string> records;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const bool last = k + 1 == pieces.size();
    const std::string& piece = pieces[k];
    switch (format) {
      // The own and Winsolve layouts end only the last piece with " ;"; the other layouts mark
      // continuation pieces with "&" and add no terminator.
      case kModelOwn: records.push_back(" " + piece + (last ? " ;" : "")); break;
      case kModelWinsolve: records.push_back(first_mark + piece + (last ? " ;" : "")); break;
      default: records.push_back((k == 0 ? first_mark : next_mark) + piece); break;
    }
  }
  // The one-blank record is added even when the text gave no pieces.
  records.emplace_back(" ");
  return records;
}

}  // namespace qorv::core
