/*
 * Shows a saved plot file in a modal graph window with a row of action buttons, and supplies the
 * file-name and message services that the chart actions call back into. show_graph builds the
 * form, loads the file, then runs it. A file that cannot be read, or a plot the modal variant
 * refuses, shows an error and returns 0 without the form ever appearing. Close, Esc and the close
 * box end with kNo, Display later with kYes, and only kYes makes show_graph return 1. The form
 * keeps its place under the "Graph" key.
 */
#include "dialogs/graph_form.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "charts/button_flow.h"
#include "charts/graph_actions.h"
#include "dialogs/file_dialog.h"
#include "dialogs/message_dialog.h"
#include "qtshared/help.h"
#include "shared/exchange_slots.h"
#include "shared/plot_file.h"

namespace pravel {

namespace {

constexpr int kHelpContext = 1002;

}  // namespace

// The request caps the path at charset::kPathWidth bytes, so the dialog refuses, with an error
// box, a name the caller's field cannot hold before it ever returns it.
QString LibraryGraphServices::save_file_name(QWidget* parent, const QString& filter,
                                             const QString& default_suffix) {
  FileRequest request;
  request.save = true;
  request.filter = filter;
  request.default_suffix = default_suffix;
  request.max_length = charset::kPathWidth;
  return ask_file_name(parent, request);
}

// The parent is unused because show_message picks its own owner; each charts kind maps to the
// library kind of the same name.
void LibraryGraphServices::message(QWidget*, charts::MessageKind kind, const QString& text) {
  switch (kind) {
    case charts::MessageKind::kInformation: show_message(MessageKind::kInformation, text); break;
    case charts::MessageKind::kWarning: show_message(MessageKind::kWarning, text); break;
    case charts::MessageKind::kError: show_message(MessageKind::kError, text); break;
  }
}

// row_ is made in the initializer list so add_button can fill it before the vertical layout takes
// it over at the end.
GraphForm::GraphForm(QWidget* parent, const QString& plot_file, charts::GraphServices& services)
    : Form(parent, QStringLiteral("Zelvorin Graph")), row_(new charts::ButtonFlow), file_(plot_file), services_(services) {
  setObjectName("TGraForm");
  // The 760x540 size is what place_on_screen receives when no stored place applies; keep_place
  // then reopens the form where it was left.
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  resize(760, 540);
  keep_place("Graph");
  graph_ = new charts::GraphWidget(this);

  add_button("Print", "print", "Print to printer or a printer file", &GraphForm::print);
  add_button("Save", "save", "Save as Zelvorin graph file", &GraphForm::save);
  add_button("Copy", "copy", "Copy graph to clipboard", &GraphForm::copy);
  add_button("Image to file", "image", "Save the graph as a picture: .bmp, .wmf, .png, .jpg, .svg or .pdf",
             &GraphForm::export_image);
  add_button("Show Graph Toolbar", "toolbar", "Change titles, type, patterns and colours of the graph",
             &GraphForm::show_toolbar);
  QPushButton* close = make_button("&Close", "close");
  close->setToolTip("Close window and delete graph");
  // Close answers kNo and Display later kYes; show_graph turns only kYes into 1.
  connect(close, &QPushButton::clicked, this, [this] { done(kNo); });
  QPushButton* later = make_button("&Display later", "later");
  later->setToolTip("Close window now, keep graph to view when you move to data processing");
  connect(later, &QPushButton::clicked, this, [this] { done(kYes); });
  // Setting the context before the button is made lets make_help_button create it enabled.
  set_help_context(kHelpContext);
  QPushButton* help = make_help_button();
  // Connected after make_help_button's own handler, this one runs second, raising the graph again
  // once the topic has opened.
  connect(help, &QPushButton::clicked, this, [this] { raise(); });
  row_->addWidget(close);
  row_->addWidget(later);
  row_->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(row_);
  layout->addWidget(graph_, 1);
}

QPushButton* GraphForm::add_button(const QString& text, const char* name, const QString& hint,
                                   void (GraphForm::*action)()) {
  QPushButton* b = make_button(text, name);
  b->setToolTip(hint);
  row_->addWidget(b);
  // After every action the form is raised and activated, bringing the graph back to the top after
  // any dialog the action opened.
  connect(b, &QPushButton::clicked, this, [this, action] {
    (this->*action)();
    raise();
    activateWindow();
  });
  return b;
}

bool GraphForm::load() {
  // QFile::encodeName turns the name into the local file-system encoding that the reader's
  // std::string path expects.
  const auto plot = plot_file::read(QFile::encodeName(file_).toStdString());
  if (!plot) {
    services_.message(this, charts::MessageKind::kError, "Unable to read graph file " + file_);
    return false;
  }
  // refusal yields a message when the plot cannot be shown in the modal variant, and that message
  // becomes the error shown.
  if (const auto refused = charts::refusal(*plot, charts::Variant::kModal)) {
    services_.message(this, charts::MessageKind::kError, *refused);
    return false;
  }
  graph_->set_graph(charts::setup_graph(*plot, services_.graph_settings(), charts::Variant::kModal));
  // The caption is built from the loaded graph, the full path and its bare file name.
  setWindowTitle(charts::window_caption(graph_->graph(), file_, QFileInfo(file_).fileName()));
  return true;
}

void GraphForm::print() { charts::print_graph(*graph_, services_, false); }

void GraphForm::save() {
  const QString name = charts::ask_save_name(services_, this, "Zelvorin graphics files (*.QGX)|*.QGX", "qgx");
  if (name.isEmpty()) return;
  // Comparing absolute paths also catches the loaded file reached through a relative name; saving
  // onto it does nothing and leaves the title as it is.
  if (QFileInfo(name).absoluteFilePath() == QFileInfo(file_).absoluteFilePath()) return;
  if (!charts::copy_graph_file(file_, name)) {
    services_.message(this, charts::MessageKind::kError, "Unable to save " + name);
    return;
  }
  // After a successful copy the title follows the new name.
  setWindowTitle(charts::window_caption(graph_->graph(), name, QFileInfo(name).fileName()));
}

void GraphForm::copy() { charts::copy_graph(*graph_); }

void GraphForm::export_image() {
  charts::export_graph_image(*graph_, services_,
                             "PNG images (*.png)|*.png|SVG drawings (*.svg)|*.svg|PDF documents (*.pdf)|*.pdf|"
                             "Bitmap files (*.BMP)|*.BMP|Windows metafiles (*.WMF)|*.WMF|Other files (*.*)|*.*",
                             "out", false);
}

void GraphForm::show_toolbar() { graph_->set_property_pages(2); }

// Esc and the close box answer kNo, like Close, instead of Form's kCancel, so show_graph returns 0
// for them.
void GraphForm::reject() { done(kNo); }

int show_graph(const QString& plot_file, charts::GraphServices& services) {
  GraphForm form(owner(), plot_file, services);
  // A failed load has already shown its error, and returning before exec means the form is never
  // shown.
  if (!form.load()) return 0;
  return form.exec() == kYes ? 1 : 0;
}

}  // namespace pravel
