/*
 * Provides the shared base of the library's modal forms and the helpers they use: a QApplication
 * made on demand, the owner a new form should take, and the settings-file fonts with their colour.
 * Form builds buttons with auto-default off and keeps its Help button enabled only for a nonzero
 * context. When keep_place has set a key, it reads the stored place on the first show and writes
 * it back on each done. Reject goes through done, so Esc and the close box store the place too.
 */
#include "dialogs/form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <stdexcept>

#include "qtshared/help.h"
#include "qtshared/text_bridge.h"
#include "qtshared/window_place.h"
#include "qtshared/window_title.h"
#include "shared/ini_file.h"
#include "shared/settings.h"

namespace pravel {

void ensure_application() {
  // QApplication keeps references to argc and argv, so they get static storage to outlive it; the
  // application is made once and nothing here deletes it.
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "zelvorin";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
  }
  // Checked even when an application already existed: a QCoreApplication or QGuiApplication
  // without widgets fails the cast and throws.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw std::runtime_error("The dialogs need a windowed application");
}

QWidget* owner() {
  // The top modal form wins over the active window, so a message raised from inside a form stacks
  // above it; both may be null, giving a parentless form.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

namespace {

// Red sits in the low byte and blue in bits 16 to 23, so 0x00FF0000 becomes QColor(0, 0, 255).
QColor windows_colour(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

settings::Font font_settings(FontSet set) {
  // The settings file is loaded afresh on each call, so every form sees the file as it is now.
  const ini::IniFile file = ini::IniFile::load();
  return set == FontSet::kMain ? settings::main_font(file) : settings::fixed_font(file);
}

QFont make_font(const settings::Font& f, FontSet set) {
  QFont font(qtshared::to_qt(f.name), f.size);
  if (set == FontSet::kFixed) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  } else {
    font.setStyleHint(QFont::SansSerif);
  }
  font.setBold(f.bold);
  font.setItalic(f.italic);
  return font;
}

}  // namespace

void apply_font(QWidget* widget, FontSet set) {
  const settings::Font f = font_settings(set);
  widget->setFont(make_font(f, set));
  // A stored colour of 0 leaves the widget's palette as it is; any other value recolours window,
  // edit and button text alike.
  if (f.color != 0) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, windows_colour(f.color));
    palette.setColor(QPalette::Text, windows_colour(f.color));
    palette.setColor(QPalette::ButtonText, windows_colour(f.color));
    widget->setPalette(palette);
  }
}

Form::Form(QWidget* parent, const QString& caption) : QDialog(parent) {
  setWindowTitle(caption);
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  qtshared::keep_title_whole(*this);
}

void Form::set_help_context(int context) {
  help_context_ = context;
  if (help_ != nullptr) help_->setEnabled(context != 0);
}

QPushButton* Form::make_button(const QString& text, const char* name) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  // With auto-default off, Enter does not press whichever button has focus; a form chooses its
  // default explicitly, as MessageDialog does with OK.
  button->setAutoDefault(false);
  return button;
}

QPushButton* Form::make_help_button() {
  help_ = make_button(tr("&Help"), "help");
  help_->setEnabled(help_context_ != 0);
  // The lambda reads help_context_ at click time, so a later set_help_context changes the topic
  // shown.
  connect(help_, &QPushButton::clicked, this, [this] { qtshared::help::show_topic(help_context_); });
  return help_;
}

QHBoxLayout* Form::button_row(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

// Going through done rather than QDialog::reject makes Esc and the close box store the window
// place and end with kCancel.
void Form::reject() { done(kCancel); }

void Form::done(int result) {
  // Only a form whose stored place was applied on show saves one, so a form closed before ever
  // showing keeps the old place; normalGeometry gives the unmaximised rectangle.
  if (!place_key_.empty() && placed_) {
    ini::IniFile file = ini::IniFile::load();
    settings::set_window_place(file, place_key_, qtshared::place_of(normalGeometry()));
    file.save();
  }
  QDialog::done(result);
}

void Form::showEvent(QShowEvent* event) {
  // placed_ applies the stored place once, at the first show; the current size() serves when
  // nothing is stored yet.
  if (!place_key_.empty() && !placed_) {
    placed_ = true;
    const settings::WindowPlace stored = settings::window_place(ini::IniFile::load(), place_key_, {});
    setGeometry(qtshared::place_on_screen(stored, size()));
  }
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

void Form::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Fitting runs after the base handler, so the children already carry the new font.
  if (event->type() == QEvent::FontChange) fit_to_font();
}

bool Form::event(QEvent* event) {
  // Each activation also raises the form, keeping it above other windows once it is clicked.
  if (event->type() == QEvent::WindowActivate) raise();
  return QDialog::event(event);
}

}  // namespace pravel
