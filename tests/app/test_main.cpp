// The main program's tests run inside one Qt application (offscreen platform).
#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include "tests/support/qt/scratch_dir.h"

int main(int argc, char** argv) {
  // An offscreen platform given with options (a screen of another size) is kept.
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own settings (the file dialog's last folder) go to one folder for the whole run:
  // Qt takes their place once, from the first test's home, and would make that folder
  // again after the test removed it.
  const zv_qt_test::ScratchDir qt_settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qt_settings.path());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
