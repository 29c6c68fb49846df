/*
 * Builds the library's message box on top of Form: the kind picks the caption and a standard icon,
 * the text goes into a selectable plain-text label, and OK ends the box with kOk. show_message
 * runs the box modally under the current owner. message_kind maps the exported integer codes onto
 * MessageKind, and any code it does not know becomes plain.
 */
#include "dialogs/message_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pravel {

namespace {

QString caption_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning: return QObject::tr("Warning");
    case MessageKind::kError: return QObject::tr("Error");
    case MessageKind::kInformation: return QObject::tr("Information");
    // Plain leaves the switch and falls through to the program's name as the caption.
    case MessageKind::kPlain: break;
  }
  return QStringLiteral("Zelvorin");
}

QStyle::StandardPixmap icon_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning: return QStyle::SP_MessageBoxWarning;
    case MessageKind::kError: return QStyle::SP_MessageBoxCritical;
    // Information and plain share this icon, but the constructor adds no icon at all for plain.
    default: return QStyle::SP_MessageBoxInformation;
  }
}

}  // namespace

MessageKind message_kind(int code) {
  switch (code) {
    case message_kinds::kWarning: return MessageKind::kWarning;
    case message_kinds::kError: return MessageKind::kError;
    case message_kinds::kInformation: return MessageKind::kInformation;
    default: return MessageKind::kPlain;
  }
}

MessageDialog::MessageDialog(QWidget* parent, MessageKind kind, const QString& text,
                             int help_context)
    : Form(parent, caption_of(kind)) {
  setObjectName("messageBox");
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  if (kind != MessageKind::kPlain) {
    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    // The size comes from the style's message-box metric, so the icon matches standard message
    // boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(icon_of(kind), nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    body->addWidget(icon);
    body->addSpacing(12);
  }
  text_ = new QLabel(text, this);
  text_->setObjectName("text");
  text_->setWordWrap(true);
  // Plain-text format shows markup-like text such as "<b>" literally; word wrap with a 280-pixel
  // minimum width keeps a long message from making a narrow, tall box.
  text_->setTextFormat(Qt::PlainText);
  text_->setMinimumWidth(280);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->addWidget(text_, 1);
  layout->addLayout(body);
  layout->addSpacing(8);

  QPushButton* ok = make_button(tr("OK"), "ok");
  // Making OK the default lets Enter confirm, even though make_button turned auto-default off.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  if (help_context != 0) {
    // make_help_button runs before set_help_context, and set_help_context then enables the button,
    // since help_context is nonzero here.
    layout->addLayout(button_row({ok, make_help_button()}));
    set_help_context(help_context);
  } else {
    layout->addLayout(button_row({ok}));
  }
  // The fixed-size constraint sizes the box to its content and stops the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString MessageDialog::text() const { return text_->text(); }

void show_message(MessageKind kind, const QString& text, int help_context) {
  MessageDialog box(owner(), kind, text, help_context);
  box.exec();
}

}  // namespace pravel
