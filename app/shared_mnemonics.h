// Alt+letter keys that several controls of the main window take at once: the Help menu and
// the Help button of each child window ("&Help"), the "&Go" of the command and data editors.
// Qt calls such a key ambiguous and hands each press to the next control that takes it, and
// a button handed an ambiguous key only takes the focus, so a user pressed Alt+H twice to
// reach help. Here every press does one thing: the button of the child window that holds
// the focus, else the menu of the menu bar with that letter.
#pragma once

#include <QObject>

class QEvent;
class QMainWindow;

namespace zelvorin {

class SharedMnemonics : public QObject {
 public:
  /// Settles the shared keys of `window` (its menu bar and its child windows) for the
  /// lifetime of this object.
  explicit SharedMnemonics(QMainWindow& window);
  ~SharedMnemonics() override;
  SharedMnemonics(const SharedMnemonics&) = delete;
  SharedMnemonics& operator=(const SharedMnemonics&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMainWindow& window_;
};

}  // namespace zelvorin
