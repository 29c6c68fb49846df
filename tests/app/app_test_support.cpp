/*
 * Implements the support header's helpers. A scratch home points the desktop's configuration and
 * data folders into a temporary folder while it lives. A dialog answerer watches every Show event
 * in the application and replies to each dialog from a queue of named steps. Some of the user's
 * files, named like run folders, are written so that a test can later see which are gone.
 * Answerers stack: each remembers the one made before it and restores it when destroyed, and only
 * the newest acts, so they must end in the reverse order of their making.
 */
#include "tests/app/app_test_support.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>

namespace zelvorin::testing {

// The third argument 1 overwrites any value already set, so both folders follow the scratch
// directory for the whole test; the destructor removes both variables outright.
TestHome::TestHome() : path(dir.path().toStdString()) {
  setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (path / "data").c_str(), 1);
}

TestHome::~TestHome() {
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

namespace {
AnswerDialogs* g_newest_answers = nullptr;  ///< the one that answers while others live
}  // namespace

AnswerDialogs::AnswerDialogs() : before_(g_newest_answers) {
  g_newest_answers = this;
  qApp->installEventFilter(this);
}

AnswerDialogs::~AnswerDialogs() {
  qApp->removeEventFilter(this);
  g_newest_answers = before_;
}

AnswerDialogs& AnswerDialogs::then(const QString& form, Action action) {
  steps_.emplace_back(form, std::move(action));
  return *this;
}

// Only the newest answerer reacts, and only to the Show event of a top-level dialog. Every path
// returns false, so the Show itself always goes ahead. A dialog that matches neither name of the
// front step is listed by its object name, or by its class name when unnamed, and is rejected.
bool AnswerDialogs::eventFilter(QObject* watched, QEvent* event) {
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (this != g_newest_answers || event->type() != QEvent::Show || dialog == nullptr || !dialog->isWindow())
    return false;
  const QString name = dialog->objectName();
  const QString kind = QString::fromLatin1(dialog->metaObject()->className());
  Action action;
  if (!steps_.empty() && (steps_.front().first == name || steps_.front().first == kind)) {
    action = std::move(steps_.front().second);
    steps_.pop_front();
  } else {
    unexpected.push_back(name.isEmpty() ? kind : name);
    action = [](QDialog* d) { d->reject(); };
  }
  // The dialog is shown before its event loop runs: the answer waits for that loop.
  QMetaObject::invokeMethod(
      dialog, [d = QPointer<QDialog>(dialog), action] { if (d) action(d); }, Qt::QueuedConnection);
  return false;
}

namespace {
const char* const kUsersRunNamedFiles[] = {"run-2019/results.txt", "run-2019/inner/x.txt", "run-123456-abcdef/notes.txt"};
}  // namespace

UsersRunNamedFolders::UsersRunNamedFolders(const std::filesystem::path& where) : folder(where) {
  for (const char* name : kUsersRunNamedFiles) {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name) << name;
  }
}

// A missing file reads as an empty first line, so it counts as lost just as a file whose first
// line no longer equals its own name does.
std::vector<std::string> UsersRunNamedFolders::lost() const {
  std::vector<std::string> gone;
  for (const char* name : kUsersRunNamedFiles) {
    std::ifstream in(folder / name);
    std::string text;
    std::getline(in, text);
    if (text != name) gone.push_back(name);
  }
  return gone;
}

std::filesystem::path sample_folder() { return std::filesystem::path(ZV_SOURCE_DIR) / "samples"; }

// With year 90 and base 1900 the first observation is 1990Q1; the end fields are left to
// `derive_end`.
DataShape quarters_from_1990(int nobs) {
  DataShape shape;
  shape.nobs = nobs;
  shape.frequency = 4;
  shape.start_year = 90;
  shape.century_base = 1900;
  derive_end(shape);
  return shape;
}

}  // namespace zelvorin::testing
