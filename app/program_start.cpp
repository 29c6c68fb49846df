#include "app/program_start.h"

#include <QApplication>

namespace zelvorin {

namespace {

SplashWindow* shown_splash(int close_after_ms) {
  auto* splash = new SplashWindow(close_after_ms);
  splash->show();
  QApplication::processEvents();  // painted at once, before the main window is built
  return splash;
}

}  // namespace

ProgramStart::ProgramStart(const std::filesystem::path& ini_path, std::vector<std::string> parameters, int splash_ms)
    : splash_(shown_splash(splash_ms)), window_(ini_path) {
  // The splash window's timer fires only in an event loop (the warnings' boxes below or the
  // program's own), but a click may have closed it while it was being painted.
  if (splash_ == nullptr || splash_->has_closed())
    window_.splash_closed(parameters);
  else
    QObject::connect(splash_, &SplashWindow::closed, &window_,
                     [this, parameters = std::move(parameters)] { window_.splash_closed(parameters); });
  // A logout or a closed terminal ends the program as its Exit does, without the question.
  QObject::connect(&quit_signals_, &QuitSignals::quit_requested, &window_, &MainWindow::quit_without_question);
  window_.show();
  window_.show_startup_messages();
}

ProgramStart::~ProgramStart() { delete splash_; }

}  // namespace zelvorin
