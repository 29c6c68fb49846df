// Support for the main program's tests: answers to its message boxes, and a private
// settings and desktop folder for each test.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/engine_link.h"
#include "app/host_workspace.h"
#include "app/user_messages.h"
#include "tests/support/qt/scratch_dir.h"

#include <ostream>

/// Texts in test failures are shown as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zelvorin::testing {

/// Records every message box and answers questions from a queue (OK/Yes when empty; the
/// changed-file question from its own queue, Cancel when empty). `while_asked`, when set,
/// runs while each question is open, before it is answered, with the question's text.
class RecordedMessages final : public UserMessages {
 public:
  RecordedMessages() { set_user_messages(this); }
  ~RecordedMessages() override { set_user_messages(nullptr); }
  void show(MessageKind, const QString& text) override { shown.push_back(text); }
  bool ask(MessageKind, const QString& text, Question) override {
    asked.push_back(text);
    if (while_asked) while_asked(text);
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  ChangedFileAnswer ask_changed_file(const QString& text) override {
    asked.push_back(text);
    if (while_asked) while_asked(text);
    if (changed_file_answers.empty()) return ChangedFileAnswer::kCancel;
    const ChangedFileAnswer a = changed_file_answers.front();
    changed_file_answers.pop_front();
    return a;
  }
  std::vector<QString> shown;
  std::vector<QString> asked;
  std::deque<bool> answers;
  std::deque<ChangedFileAnswer> changed_file_answers;  ///< Cancel when empty
  std::function<void(const QString&)> while_asked;
};

/// Records every call the windows make to the engine while it lives; with `driver` set,
/// requests are answered by it instead of the engine.
struct RecordedEngine : engine::Tap {
  RecordedEngine() { engine::set_tap(this); }
  ~RecordedEngine() { engine::set_tap(nullptr); }
  RecordedEngine(const RecordedEngine&) = delete;
  RecordedEngine& operator=(const RecordedEngine&) = delete;
  /// The calls from position `from` on.
  std::vector<engine::Call> since(std::size_t from) const {
    return {calls.begin() + static_cast<long>(std::min(from, calls.size())), calls.end()};
  }
};

/// Answers the dialogs a command opens, in order: each step names the dialog it expects
/// (object name or class name, "zelvorin::OptionsDialog") and acts on it once it is shown,
/// from the dialog's own event loop. A dialog no step expects is rejected and recorded.
/// While several live, the one made last answers.
class AnswerDialogs final : public QObject {
 public:
  using Action = std::function<void(QDialog*)>;
  AnswerDialogs();
  ~AnswerDialogs() override;
  AnswerDialogs(const AnswerDialogs&) = delete;
  AnswerDialogs& operator=(const AnswerDialogs&) = delete;
  AnswerDialogs& then(const QString& form, Action action);
  /// True when every step ran and no other dialog came.
  bool done() const { return steps_.empty() && unexpected.empty(); }
  std::vector<QString> unexpected;  ///< the dialogs no step expected

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::deque<std::pair<QString, Action>> steps_;
  AnswerDialogs* before_;  ///< the one that answered before this one was made
};

/// Calls as a tap records them: a slot, a character setting, a request and its result.
inline engine::Call slot(int code, int value) { return {engine::Call::Kind::kInt, code, value, {}}; }
inline engine::Call text(int code, const std::string& t) { return {engine::Call::Kind::kChar, code, 0, t}; }
inline engine::Call request(int r, int result) { return {engine::Call::Kind::kDriver, r, result, {}}; }

/// A temporary home for the settings file and the desktop's data and configuration folders.
struct TestHome {
  TestHome();
  ~TestHome();
  std::filesystem::path ini() const { return path / "zelvorin.ini"; }
  zv_qt_test::ScratchDir dir;
  std::filesystem::path path;
};

/// The user's own folders and files in `folder`, named as the program's run folders are
/// ("run-" + a number, with and without a suffix) and as those of programs long ended:
/// run-2019/results.txt, run-2019/inner/x.txt, run-123456-abcdef/notes.txt, each file
/// holding its own name.
struct UsersRunNamedFolders {
  explicit UsersRunNamedFolders(const std::filesystem::path& folder);
  /// The files that are gone or no longer hold what they did; empty when all are kept.
  std::vector<std::string> lost() const;
  std::filesystem::path folder;
};

/// The folder of the repository's sample data.
std::filesystem::path sample_folder();

/// A quarterly data set of `nobs` observations from 1990Q1.
DataShape quarters_from_1990(int nobs);

}  // namespace zelvorin::testing
