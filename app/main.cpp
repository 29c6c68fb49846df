// Program entry of Zelvorin: the splash window, the main window, the message loop.
#include "app/command_line.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/program_name.h"
#include "app/splash_window.h"
#include "shared/ini_file.h"

int main(int argc, char* argv[]) {
  zelvorin::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(zelvorin::kProgramName);
  QApplication::setApplicationVersion(zelvorin::program_version());
  auto* splash = new zelvorin::SplashWindow;
  splash->show();
  app.processEvents();

  zelvorin::MainWindow window(ini::default_path());
  // From the raw bytes: QApplication::arguments() would mangle a name that is not UTF-8.
  const QStringList parameters = zelvorin::command_line_words(argc, argv);
  QObject::connect(splash, &zelvorin::SplashWindow::closed, &window,
                   [&window, parameters] { window.splash_closed(parameters); });
  window.show();
  return QApplication::exec();
}
