/*
 * Shows a plot file from the engine in a graph window with print, save, copy, image and toolbar
 * buttons. The engine's shared plot file is first moved to a numbered name of the window's own, so
 * the next plot can be written under the shared name. A file with the temporary suffix belongs to
 * one window and is deleted when that window saves it elsewhere, closes or is destroyed. open
 * reads and checks the file before any window is made, and add_to shows the window maximised in
 * the MDI area.
 */
#include "app/graph_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

#include "app/context_help.h"
#include "charts/button_flow.h"
#include "charts/graph_actions.h"
#include "shared/plot_file.h"
#include "shared/temp_files.h"

namespace zelvorin {

namespace {

/// The help topic F1 shows: how to work with a graph.
constexpr int kGraphHelp = 1003;

/// Windows that took over "plotdata.$$$" so far: numbers their names and captions.
unsigned renamed_windows = 0;

// A file with this suffix is removed when its window saves a copy, closes or is destroyed, or when
// open refuses it.
bool is_temporary(const QString& path) { return QFileInfo(path).suffix() == QLatin1String("$$$"); }

/// Renames `path` to the first free "pld" name in its folder; the new name is created
/// exclusively, so two windows never share a file. Empty on failure.
QString take_over(const QString& path, QString& tried) {
  const QString folder = QFileInfo(path).absolutePath();
  // The counter advances on every attempt and is cut to 16 bits, so at most 65536 names are tried
  // before giving up.
  for (unsigned attempt = 0; attempt < 0x10000u; ++attempt) {
    const unsigned number = (++renamed_windows) & 0xFFFFu;
    tried = folder + "/" + QString::fromStdString(temp_files::host_plot_copy_name(number));
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(tried);
    // A hard link fails with EEXIST when the target exists, which makes the new name exclusive.
    // The old name is removed only after the link succeeds, so the data always keep a name.
    if (::link(from.constData(), to.constData()) == 0) {
      ::unlink(from.constData());
      return tried;
    }
    // Any other failure ends the search; `tried` keeps the last name tried, for the message.
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

GraphWindow* GraphWindow::open(const QString& path, charts::GraphServices& services, QWidget* parent,
                               QString* error) {
  auto fail = [&](const QString& text) -> GraphWindow* {
    if (error != nullptr) *error = text;
    services.message(parent, charts::MessageKind::kError, text);
    return nullptr;
  };
  QString file = path;
  bool renamed = false;
  // Only the shared plot file is taken over; any other file is read where it is.
  if (QFileInfo(path).fileName() == QLatin1String(temp_files::kHostPlotData.data())) {
    if (!QFileInfo::exists(path)) return fail(QStringLiteral("plotdata.$$$ missing"));
    QString tried;
    file = take_over(path, tried);
    if (file.isEmpty()) return fail("Can not rename plotdata.$$$ to " + tried);
    renamed = true;
  }
  const auto plot = plot_file::read(QFile::encodeName(file).toStdString());
  if (!plot) return fail("Unable to read graph file " + file);
  // A plot the main window cannot show is refused with the text refusal returns, and a temporary
  // file is deleted so it does not linger.
  if (const auto refused = charts::refusal(*plot, charts::Variant::kMainWindow)) {
    if (is_temporary(file)) QFile::remove(file);
    return fail(*refused);
  }
  charts::GraphSetup setup = charts::setup_graph(*plot, services.graph_settings(), charts::Variant::kMainWindow);
  return new GraphWindow(file, renamed, std::move(setup), services, parent);
}

QMdiSubWindow* GraphWindow::add_to(QMdiArea& area, GraphWindow* window) {
  QMdiSubWindow* sub = area.addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->showMaximized();
  return sub;
}

GraphWindow::GraphWindow(const QString& path, bool renamed, charts::GraphSetup setup,
                         charts::GraphServices& services, QWidget* parent)
    : QWidget(parent), file_(path), renamed_(renamed), services_(services) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("GraphWindow");
  // Takes the counter value of the successful attempt, so the caption carries the rename's number.
  if (renamed_) renamed_number_ = static_cast<int>(renamed_windows);
  graph_ = new charts::GraphWidget(this);
  graph_->set_graph(std::move(setup));

  auto* buttons = new charts::ButtonFlow;
  auto add = [&](const QString& text, const QString& hint, void (GraphWindow::*action)()) {
    auto* b = new QPushButton(text, this);
    b->setToolTip(hint);
    b->setObjectName(text);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
    return b;
  };
  add("Print", "Print to printer or a printer file", &GraphWindow::print);
  save_ = add("Save", "Save as Zelvorin graph file", &GraphWindow::save);
  add("Copy", "Copy graph to clipboard", &GraphWindow::copy);
  add("Image to file", "Save the graph as a picture: .bmp, .wmf, .png, .jpg, .svg or .pdf",
      &GraphWindow::export_image);
  add("Show Graph Toolbar", "Change titles, type, patterns and colours of the graph", &GraphWindow::show_toolbar);
  auto* close_button = new QPushButton("&Close", this);
  // Inside an MDI area the parent is the sub-window, so closing or minimising acts on its frame,
  // not just on this widget.
  connect(close_button, &QPushButton::clicked, this, [this] { (parentWidget() ? parentWidget() : this)->close(); });
  buttons->addWidget(close_button);
  auto* minimize = new QPushButton("&Minimize", this);
  connect(minimize, &QPushButton::clicked, this, [this] { (parentWidget() ? parentWidget() : this)->showMinimized(); });
  buttons->addWidget(minimize);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(buttons);
  layout->addWidget(graph_, 1);
  // A file already in the .qgx format, in any letter case, has nothing to save.
  save_->setEnabled(QFileInfo(file_).suffix().toUpper() != QLatin1String("QGX"));
  update_caption();
  context_help::set_topic(*this, kGraphHelp);
}

void GraphWindow::update_caption() {
  // A window that took over "plotdata.$$$" is numbered; an engine plot shows its title.
  if (renamed_)
    setWindowTitle(charts::caption_prefix(graph_->graph().kind) + QString::number(renamed_number_));
  else
    setWindowTitle(charts::window_caption(graph_->graph(), file_, QFileInfo(file_).fileName()));
}

void GraphWindow::print() { charts::print_graph(*graph_, services_, true); }

void GraphWindow::save() {
  const QString name = charts::ask_save_name(services_, this, "Zelvorin files (*.qgx)|*.qgx", "qgx");
  if (name.isEmpty()) return;
  // Saving onto the file shown would copy it onto itself, so nothing is done.
  if (QFileInfo(name).absoluteFilePath() == QFileInfo(file_).absoluteFilePath()) return;
  if (!charts::copy_graph_file(file_, name)) {
    services_.message(this, charts::MessageKind::kError, "Unable to save " + name);
    return;
  }
  // The copy is complete and closed: only now does the plot file go.
  if (is_temporary(file_)) QFile::remove(file_);
  file_ = name;
  // From now on the caption names the saved file instead of a number.
  renamed_ = false;
  save_->setEnabled(false);
  update_caption();
}

void GraphWindow::copy() { charts::copy_graph(*graph_); }

void GraphWindow::export_image() {
  charts::export_graph_image(*graph_, services_,
                             "PNG images (*.png)|*.png|SVG drawings (*.svg)|*.svg|PDF documents (*.pdf)|*.pdf|"
                             "Bitmap files (*.bmp)|*.bmp|Windows metafiles (*.wmf)|*.wmf|Other graphics files (*.*)|*.*",
                             "png", true);
}

void GraphWindow::show_toolbar() { graph_->set_property_pages(2); }

GraphWindow::~GraphWindow() { release_file(); }

// Called both on close and on destruction, so a temporary file goes however the window ends.
void GraphWindow::release_file() {
  if (is_temporary(file_)) QFile::remove(file_);
}

void GraphWindow::closeEvent(QCloseEvent* event) {
  release_file();
  QWidget::closeEvent(event);
}

}  // namespace zelvorin
