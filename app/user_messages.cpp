#include "app/user_messages.h"

#include "app/modal_hint.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zelvorin {

namespace {

QMessageBox::Icon icon_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning: return QMessageBox::Warning;
    case MessageKind::kError: return QMessageBox::Critical;
    case MessageKind::kInformation: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

/// The window a box is shown over: the active window, unless it is the splash window,
/// which closes and deletes itself on a timer and would take a box shown over it along
/// while the box is open. The box then has no parent and is modal to the whole program.
QWidget* lasting_parent() {
  QWidget* window = QApplication::activeWindow();
  return window != nullptr && window->windowType() != Qt::SplashScreen ? window : nullptr;
}

class QtMessages final : public UserMessages {
 public:
  void show(MessageKind kind, const QString& text) override {
    const ModalHint hint;
    QMessageBox box(icon_of(kind), QApplication::applicationName(), text, QMessageBox::Ok,
                    lasting_parent());
    box.exec();
  }
  bool ask(MessageKind kind, const QString& text, Question buttons) override {
    const ModalHint hint;
    const auto yes = buttons == Question::kOkCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const auto no = buttons == Question::kOkCancel ? QMessageBox::Cancel : QMessageBox::No;
    QMessageBox box(icon_of(kind), QApplication::applicationName(), text, yes | no,
                    lasting_parent());
    box.setDefaultButton(no);
    return box.exec() == yes;
  }
  ChangedFileAnswer ask_changed_file(const QString& text) override {
    const ModalHint hint;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::NoButton,
                    lasting_parent());
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* save_as = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return ChangedFileAnswer::kOverwrite;
    if (box.clickedButton() == save_as) return ChangedFileAnswer::kSaveAs;
    return ChangedFileAnswer::kCancel;
  }
};

QtMessages g_qt_messages;
UserMessages* g_messages = nullptr;

}  // namespace

UserMessages& user_messages() { return g_messages ? *g_messages : g_qt_messages; }

void set_user_messages(UserMessages* messages) { g_messages = messages; }

}  // namespace zelvorin
