// Program entry of Zelvorin: the splash window, the main window, the message loop.
#include <string>
#include <vector>

#include "app/guarded_application.h"
#include "app/program_name.h"
#include "app/program_start.h"
#include "shared/file_size_signal.h"
#include "shared/ini_file.h"

int main(int argc, char* argv[]) {
  file_size_signal::ignore();
  zelvorin::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(zelvorin::kProgramName);
  QApplication::setApplicationVersion(zelvorin::program_version());
  // The arguments as given (Qt has taken its own out of argv): a file name need not be
  // valid UTF-8, which QApplication::arguments() would turn into replacement characters.
  const zelvorin::ProgramStart start(ini::default_path(), std::vector<std::string>(argv + 1, argv + argc));
  return QApplication::exec();
}
