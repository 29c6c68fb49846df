// The program's start, in the order that lets its warnings wait for an answer and leaves
// nothing behind whenever it is told to quit: the quit signals, the splash window, the
// main window, then the warnings of start-up and the file named on the command line.
#pragma once

#include <QPointer>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/quit_signals.h"
#include "app/splash_window.h"

namespace zelvorin {

/// How long the splash window stays when nobody clicks it away.
inline constexpr int kSplashMilliseconds = 3000;

class ProgramStart {
 public:
  /// Catches SIGTERM and SIGHUP, shows the splash window (which closes itself after
  /// `splash_ms`), creates the main window on the settings file `ini_path` (and with it
  /// the run's temporary folder), lets the signals caught quit it and shows it.
  /// Only then come the warnings of start-up, each waiting for its answer however long the
  /// user takes; the file named by `parameters` (the argument bytes) opens after them, once
  /// the splash window has gone.
  ProgramStart(const std::filesystem::path& ini_path, std::vector<std::string> parameters,
               int splash_ms = kSplashMilliseconds);
  /// A splash window still open goes with the start.
  ~ProgramStart();
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  MainWindow& window() { return window_; }

 private:
  /// First: a signal that came before the main window was whole still ends the program as
  /// its Exit does, its temporary folder removed.
  QuitSignals quit_signals_;
  QPointer<SplashWindow> splash_;  ///< deletes itself when it closes
  MainWindow window_;
};

}  // namespace zelvorin
