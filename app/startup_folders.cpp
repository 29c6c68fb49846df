/*
 * Settles two start-up folders. program_folder takes the executable's folder when it holds the
 * engine's message file, else the data folder fixed at build time. choose_temp_folder resolves a
 * base folder, clears stale run folders and creates this process's own folder, gathering every
 * warning into one message.
 */
#include "app/startup_folders.h"

#include "shared/temp_files.h"

#ifndef ZELVORIN_DATA_DIR
#define ZELVORIN_DATA_DIR "/usr/local/share/zelvorin"
#endif

namespace zelvorin {

std::filesystem::path program_folder(const std::filesystem::path& executable_folder) {
  std::error_code ec;
  // The error_code overload makes an unreadable folder count as lacking the file instead of
  // throwing.
  if (std::filesystem::exists(executable_folder / std::string(temp_files::kMessageFile), ec))
    return executable_folder;
  return ZELVORIN_DATA_DIR;
}

TempChoice choose_temp_folder(const std::string& configured) {
  TempChoice choice;
  const temp_files::TempFolder base = temp_files::resolve_temp_folder(configured);
  if (base.configured_unusable) choice.message = QString::fromLatin1(temp_files::kUnusableFolderMessage);
  std::string why = base.why;
  if (!base.folder.empty()) {
    temp_files::remove_stale_run_folders(base.folder);
    const temp_files::PrivateFolder own = temp_files::make_process_folder(base.folder);
    choice.folder = own.folder;
    why = own.why;
  }
  // Either step can fail; `why` holds the reason from the last step tried, and the failure line
  // follows any unusable-folder warning on a new line.
  if (choice.folder.empty()) {
    if (!choice.message.isEmpty()) choice.message += QLatin1Char('\n');
    choice.message += QString::fromLatin1(kNoTempFolderMessage).arg(QString::fromStdString(why));
  }
  return choice;
}

}  // namespace zelvorin
