/*
 * Runs the editor dialog on a fixed block of 40 lines of 78 columns, maps help kinds to help
 * contexts, sets the editor title in the prompt, and blanks out bracketed comments. `SCREENEDITOR`
 * refuses text longer than the block, pads it, takes its title from `exchange().prompt` (as
 * `set_editor_title` leaves it) and, after the dialog, writes the equation-box file when slot 31
 * asks for it.
 */
#include "engine/core/screen_editor.h"

#include <filesystem>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/output_files.h"
#include "engine/core/workspace.h"
#include "shared/equation_box.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "shared/temp_files.h"

namespace qorv::core {

namespace {

constexpr int kLineWidth = 78;
constexpr int kLines = 40;
// Ties the editor's shape to `kEditorLength`, so a change to either fails at compile time.
static_assert(kLineWidth * kLines == kEditorLength, "the editor shows 40 lines of 78");

/// Writes the equation-box file when slot 31 asks for it. It is a scratch file, rewritten
/// in place; the program reads it only when slot 25 says it was written whole.
void write_equation_box(std::string_view block) {
  if (slot(slots::kEquationBoxRequest) == 0) return;
  // Cleared before writing, so each request is served once whether or not the write succeeds.
  set_slot(slots::kEquationBoxRequest, 0);
  const std::string bytes = equation_box::file_bytes(block);
  const std::string_view records(bytes.data(), bytes.empty() ? 0 : bytes.size() - 1);  // the last "\n" is the channel's
  bool written = open_channel(channel::kEquationBox, temp_file_path(temp_files::kEquationBox), OpenMode::kScratch);
  if (written) {
    write_record(channel::kEquationBox, records);
    written = close_channel(channel::kEquationBox);  // false too when the record failed
  }
  if (!written) {
    const std::error_code why = last_channel_failure();
    close_channel(channel::kEquationBox, CloseMode::kDelete);
    SHOWOK(kError, kNoHelp, temp_file_message(kTempFileMessage, why));
    return;
  }
  set_slot(slots::kEquationBoxDone, slots::kTrue);
}

}  // namespace

int editor_help_context(int help_kind) {
  // Contexts above 100 pass through unchanged; unlisted kinds are offset by 3000, so kind 7 gives
  // 3007.
  if (help_kind > 100) return help_kind;
  switch (help_kind) {
    case 14: return kNoHelp;
    case 8: return 121;
    case 9: return 115;
    case 10: return 114;
    case 1: return 20101;
    case 15: return 2011;
    default: return help_kind + 3000;
  }
}

void set_editor_title(std::initializer_list<std::string_view> lines) {
  std::string title;
  for (const std::string_view line : lines) {
    // Lines are joined with CR LF, with none before the first, and the whole title is padded to
    // the prompt width.
    if (!title.empty()) title += "\r\n";
    title += line;
  }
  exchange().prompt = fixed_text::pad(title, charset::kPromptWidth);
}

int SCREENEDITOR(std::string& text, EditorCursor& /*cursor*/, int panel_mode, std::string_view extension,
                 int help_kind, std::span<const std::string> offered) {
  // Over-long text is refused before the dialog and left as it was.
  if (fixed_text::trimmed_length(text) > static_cast<std::size_t>(kEditorLength)) {
    SHOWOK(kError, kNoHelp, kTextTooLong);
    return kEditorCancelled;
  }
  const int help = editor_help_context(help_kind);
  std::string block = fixed_text::pad(text, kEditorLength);
  int status = kDialogCancel;
  EDITTEXTFILE(fixed_text::trim_right(exchange().prompt), kLineWidth, kLines, help, status, panel_mode, extension,
               block, offered);
  // The box file and `text` take the edited block whether the dialog was accepted or cancelled;
  // only the return value tells them apart.
  write_equation_box(block);
  text = std::move(block);
  return status == kDialogOk ? kEditorAccepted : kEditorCancelled;
}

bool CHECKBRACKETS(std::string& text) {
  while (true) {
    const std::size_t open = text.find('[');
    if (open == std::string::npos) return false;
    const std::size_t close = text.find(']');
    if (close == std::string::npos || close < open) {
      SHOWOK(kWarning, kNoHelp, " The commenting out square brackets are not properly positioned!");
      return true;
    }
    // Each pass blanks the first '[' through the first ']' without changing the length: "a [b] c"
    // becomes "a     c". The loop returns false once no '[' remains, and true after the warning
    // when a ']' is missing or comes before the '['.
    text.replace(open, close - open + 1, close - open + 1, ' ');
  }
}

}  // namespace qorv::core
