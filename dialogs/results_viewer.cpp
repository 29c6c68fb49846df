/*
 * Shows a results page in an editable fixed-font box, with a toolbar for saving, printing,
 * changing the font and copying. Saving writes the box back to the page file named in the shared
 * ResultsState, records the target file name and an action code there, and ends the form with kOk.
 * Closing by the button, by Escape or through reject ends it with kNo. load_page supplies the text
 * that set_page_text puts in the box, and write_back restores the final line end that load_page
 * drops.
 */
#include "dialogs/results_viewer.h"

#include <QFile>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "charts/print_choice.h"
#include "dialogs/file_dialog.h"
#include "dialogs/message_dialog.h"
#include "qtshared/font_choice.h"
#include "qtshared/page_printer.h"
#include "qtshared/text_bridge.h"
#include "qtshared/page_box.h"
#include "shared/atomic_file.h"
#include "shared/pravel_api.h"

namespace pravel {

namespace {

// Toolbar button with its text beside a standard style icon and a tooltip; auto-raise draws it
// flat until the pointer is over it.
QToolButton* tool(QWidget* parent, const char* name, const QString& text, const QString& hint,
                  QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  return b;
}

// Sunken vertical line between toolbar sections.
QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

QString load_page(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Unable to read the results page " + qtshared::path_from_qt(path));
  QByteArray bytes = file.readAll();
  // Windows line ends become plain ones, so the box never shows stray carriage returns.
  bytes.replace("\r\n", "\n");
  // Only one final line end is dropped; write_back adds it back on save.
  if (bytes.endsWith('\n')) bytes.chop(1);
  // The bytes are read as Latin-1, one character per byte.
  return QString::fromLatin1(bytes);
}

ResultsViewer::ResultsViewer(ResultsState& state, bool model_allowed, int results_width,
                             int model_width)
    : Form(nullptr, tr("Results")),
      state_(state),
      results_width_(results_width),
      model_width_(model_width) {
  setObjectName("Tbegfin");
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(2);
  auto* results_label = new QLabel(tr("Results file:"), this);
  QToolButton* results_new = tool(this, "resultsNew", tr("New..."), tr("Save to a new results file"),
                                  QStyle::SP_DialogSaveButton);
  QToolButton* results_current = tool(this, "resultsCurrent", tr("Current"),
                                      tr("Save to current results file"), QStyle::SP_FileIcon);
  auto* model_label = new QLabel(tr("Model file:"), this);
  QToolButton* model_new = tool(this, "modelNew", tr("New..."),
                                tr("Save equation to a new model file"), QStyle::SP_DialogSaveButton);
  QToolButton* model_current = tool(this, "modelCurrent", tr("Current"),
                                    tr("Save equation to current model file"), QStyle::SP_FileIcon);
  QToolButton* print_button = tool(this, "print", tr("Print"), tr("Print"), QStyle::SP_FileDialogDetailedView);
  QToolButton* font_button = tool(this, "changeFont", tr("Font"), tr("Change Font"),
                                  QStyle::SP_FileDialogInfoView);
  QToolButton* copy_button = tool(this, "copy", tr("Copy"), tr("Copy selected text to clipboard"),
                                  QStyle::SP_FileDialogContentsView);
  bar->addWidget(results_label);
  bar->addWidget(results_new);
  bar->addWidget(results_current);
  bar->addSpacing(6);
  bar->addWidget(separator(this));
  bar->addSpacing(6);
  bar->addWidget(model_label);
  bar->addWidget(model_new);
  bar->addWidget(model_current);
  bar->addSpacing(6);
  bar->addWidget(separator(this));
  bar->addSpacing(6);
  bar->addWidget(print_button);
  bar->addWidget(font_button);
  bar->addWidget(copy_button);
  bar->addStretch();
  layout->addLayout(bar);

  page_ = new PageBox(this);
  page_->setObjectName("page");
  page_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  apply_font(page_, FontSet::kFixed);
  layout->addWidget(page_, 1);

  QPushButton* close = make_button(tr("&Close"), "close");
  close->setDefault(true);
  layout->addLayout(button_row({close}));

  // The Current buttons need a file name already on record; without one they stay disabled.
  results_current->setEnabled(!state_.results_file.isEmpty());
  model_current->setEnabled(!state_.model_file.isEmpty());
  model_new->setEnabled(model_allowed);

  connect(results_new, &QToolButton::clicked, this, [this] { save_results(true); });
  connect(results_current, &QToolButton::clicked, this, [this] { save_results(false); });
  connect(model_new, &QToolButton::clicked, this, [this] { save_model(true); });
  connect(model_current, &QToolButton::clicked, this, [this] { save_model(false); });
  connect(print_button, &QToolButton::clicked, this, &ResultsViewer::print);
  connect(font_button, &QToolButton::clicked, this, &ResultsViewer::change_font);
  // Copy is connected straight to the page box rather than to a slot of the viewer.
  connect(copy_button, &QToolButton::clicked, page_, &PageBox::copy_page);
  connect(close, &QPushButton::clicked, this, [this] { done(kNo); });

  // 80 columns of the fixed font and about 30 lines.
  const QFontMetrics metrics(page_->font());
  // 82 spaces give room for 80 columns plus slack. With 8-pixel characters the width is 656 + 60 =
  // 716 pixels, unless the toolbar needs more.
  resize(std::max(metrics.horizontalAdvance(QString(82, ' ')) + 60, bar->sizeHint().width() + 30),
         metrics.lineSpacing() * 30 + 100);
  keep_place("Results");
}

void ResultsViewer::set_page_text(const QString& text) { page_->setPlainText(text); }

bool ResultsViewer::write_back() {
  std::string bytes = qtshared::from_qt(page_->toPlainText());
  // The text gets back the final line end that load_page dropped.
  bytes += '\n';
  // The page file is the session's scratch file: the engine copies it to the user's file.
  const atomic_file::Outcome outcome =
      atomic_file::replace(qtshared::path_from_qt(state_.page_file), bytes, atomic_file::Durability::kScratch);
  // On failure the error box is shown and the action is set to closed. The form stays open.
  if (outcome.failure == atomic_file::Failure::kNone) return true;
  show_message(MessageKind::kError,
               tr("Could not save to this file") + "\n" + qtshared::to_qt(outcome.system_message));
  state_.action = results_action::kClosed;
  return false;
}

void ResultsViewer::save_results(bool ask) {
  QString name = state_.results_file;
  // With ask set, a new name is requested; otherwise the recorded name is reused, which the
  // Current button only allows when one is set.
  if (ask) {
    FileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Results file (*.OUT)|*.OUT");
    request.default_suffix = QStringLiteral("OUT");
    request.max_length = results_width_;
    name = ask_file_name(this, request);
    // raise() brings the viewer back in front after the file dialog.
    raise();
    // With an empty name nothing is written and the form stays open.
    if (name.isEmpty()) return;
  }
  // The page is written before the name and action are recorded, so a failed write leaves the
  // recorded file name unchanged.
  if (!write_back()) return;
  state_.results_file = name;
  state_.action = results_action::kSaveResults;
  done(kOk);
}

void ResultsViewer::save_model(bool ask) {
  QString name = state_.model_file;
  if (ask) {
    FileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Model file (*.MOD)|*.MOD");
    request.default_suffix = QStringLiteral("MOD");
    request.max_length = model_width_;
    // The name length is limited by model_width_, just as save_results uses results_width_.
    name = ask_file_name(this, request);
    raise();
    if (name.isEmpty()) return;
  }
  if (!write_back()) return;
  state_.model_file = name;
  state_.action = results_action::kSaveModel;
  done(kOk);
}

void ResultsViewer::print() {
  QPrinter printer(QPrinter::HighResolution);
  const bool accepted = charts::choose_printer(printer, this);
  raise();
  if (!accepted) return;
  // Each line of the box is passed separately with the box's current font, so a changed font also
  // applies to the printout.
  if (!qtshared::print_lines(printer, page_->toPlainText().split('\n'), page_->font()))
    show_message(MessageKind::kError, tr("Couldn't open printer"));
}

void ResultsViewer::change_font() {
  bool ok = false;
  // Only monospaced fonts are offered, which keeps the page's columns aligned; Qt's own dialog is
  // used instead of the platform's.
  const QFont font = qtshared::choose_font(&ok, page_->font(), this, tr("Change Font"),
                                           QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
  raise();
  // When the dialog is cancelled, the font stays as it was.
  if (ok) page_->setFont(font);
}

void ResultsViewer::keyPressEvent(QKeyEvent* event) {
  // Escape ends the form with kNo before Form sees the key.
  if (event->key() == Qt::Key_Escape) {
    done(kNo);
    return;
  }
  // Every other key first brings the viewer to the front, then goes to Form.
  raise();
  Form::keyPressEvent(event);
}

// Closing the window the usual way also ends with kNo, the same as Escape and Close.
void ResultsViewer::reject() { done(kNo); }

}  // namespace pravel
