// A test's own folder under TMPDIR (tests/support/scratch_folder.h) with the names Qt code
// takes. It stands where QTemporaryDir would: that one leaves its folder behind, silently,
// when a file in it has a name that is not UTF-8; this one removes names as bytes, and a
// folder it cannot remove is a test failure.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

#include "tests/support/scratch_folder.h"

namespace zv_qt_test {

class ScratchDir : public zv_test::ScratchFolder {
 public:
  /// "<application name>-XXXXXX" under TMPDIR.
  ScratchDir() : ScratchFolder(tag()) {}

  /// The folder.
  QString path() const { return QString::fromStdString(string()); }
  /// `name` in the folder.
  QString filePath(const QString& name) const { return path() + u'/' + name; }

 private:
  static std::string tag() {
    const std::string name = QCoreApplication::applicationName().toStdString();
    return name.empty() ? "qt-test" : name;
  }
};

}  // namespace zv_qt_test
