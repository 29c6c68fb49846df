// Program entry of Zelvorin: the splash window, the main window, the message loop.
#include <string>
#include <vector>

#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/program_name.h"
#include "app/quit_signals.h"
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
  // The arguments as given (Qt has taken its own out of argv): a file name need not be
  // valid UTF-8, which QApplication::arguments() would turn into replacement characters.
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  QObject::connect(splash, &zelvorin::SplashWindow::closed, &window,
                   [&window, parameters] { window.splash_closed(parameters); });
  // A logout or a closed terminal ends the program as its Exit does, without the question.
  zelvorin::QuitSignals quit_signals;
  QObject::connect(&quit_signals, &zelvorin::QuitSignals::quit_requested, &window,
                   &zelvorin::MainWindow::quit_without_question);
  window.show();
  return QApplication::exec();
}
