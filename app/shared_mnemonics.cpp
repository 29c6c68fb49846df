/*
 * Installs an application-wide event filter that takes over ambiguous shortcut events aimed at
 * widgets of one main window. For such a key it first clicks the matching visible, enabled button
 * of the child window holding the focus, else opens the matching menu of the menu bar. Anything
 * else goes on to Qt untouched. The object is owned by the window and removes its filter when
 * destroyed.
 */
#include "app/shared_mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcutEvent>

namespace zelvorin {

namespace {

/// The child window holding `widget`, or nullptr.
QMdiSubWindow* child_window_of(QWidget* widget) {
  // The walk stops at the first top-level window, so focus in a separate dialog finds no child
  // window.
  for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame;
  return nullptr;
}

/// The button of `frame` that `key` presses, or nullptr.
QAbstractButton* button_for(const QMdiSubWindow& frame, const QKeySequence& key) {
  for (QAbstractButton* button : frame.findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == key) return button;
  return nullptr;
}

/// The menu of `bar` that `key` opens, or nullptr.
QAction* menu_for(const QMenuBar& bar, const QKeySequence& key) {
  for (QAction* action : bar.actions())
    if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == key) return action;
  return nullptr;
}

}  // namespace

SharedMnemonics::SharedMnemonics(QMainWindow& window) : QObject(&window), window_(window) {
  qApp->installEventFilter(this);
}

SharedMnemonics::~SharedMnemonics() { qApp->removeEventFilter(this); }

bool SharedMnemonics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  const auto* shortcut = static_cast<QShortcutEvent*>(event);
  const auto* receiver = qobject_cast<QWidget*>(watched);
  // Unambiguous shortcuts, and shortcuts aimed at other windows, go on to Qt unchanged.
  if (!shortcut->isAmbiguous() || receiver == nullptr || receiver->window() != &window_) return false;
  const QKeySequence& key = shortcut->key();
  if (QMdiSubWindow* frame = child_window_of(QApplication::focusWidget())) {
    if (QAbstractButton* button = button_for(*frame, key)) {
      button->click();
      return true;
    }
  }
  QMenuBar* bar = window_.menuBar();
  if (QAction* menu = menu_for(*bar, key)) {
    // Making the menu's action active opens that menu, as pressing its key alone would.
    bar->setActiveAction(menu);
    return true;
  }
  return false;
}

}  // namespace zelvorin
