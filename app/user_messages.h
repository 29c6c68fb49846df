// The main program's message boxes go through one seam, so that tests can answer them.
#pragma once

#include <QString>

class QWidget;

namespace zelvorin {

enum class MessageKind { kWarning, kError, kInformation };
enum class Question { kOkCancel, kYesNo };
/// The answers to the question asked before writing over a file that changed on disk.
enum class ChangedFileAnswer { kOverwrite, kSaveAs, kCancel };

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  /// A message box with an OK button.
  virtual void show(MessageKind kind, const QString& text) = 0;
  /// A question; true for OK or Yes.
  virtual bool ask(MessageKind kind, const QString& text, Question buttons) = 0;
  /// A warning with the buttons Overwrite, Save As... and Cancel (the default, and the
  /// answer when the box is closed).
  virtual ChangedFileAnswer ask_changed_file(const QString& text) = 0;
};

/// The message boxes in use: Qt's, unless a test installed its own.
UserMessages& user_messages();

/// Installs `messages` (not owned; nullptr restores Qt's boxes).
void set_user_messages(UserMessages* messages);

}  // namespace zelvorin
