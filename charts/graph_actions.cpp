/*
 * Carries out the graph windows' shared button actions on a `GraphWidget`. Dialogs and messages go
 * through `GraphServices`, and drawing goes through `graph_output`'s `write_image` and
 * `print_graph`. Black-and-white printing works on a copy of the model, so the window's model is
 * not changed. An export whose suffix names no image kind is printed to a PDF file through a
 * printer the user sets up.
 */
#include "charts/graph_actions.h"

#include <QFile>
#include <QPrinter>
#include <QSaveFile>

#include "charts/graph_output.h"

namespace charts {

bool copy_graph_file(const QString& from, const QString& to) {
  // The target is checked before anything is opened, so a refused path is never created.
  if (!is_writable_target(to)) return false;
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) return false;
  char block[2048];
  for (;;) {
    const qint64 n = in.read(block, sizeof block);
    if (n < 0 || (n > 0 && out.write(block, n) != n)) {
      out.cancelWriting();
      return false;
    }
    // A 5000-byte file is read as 2048, 2048 and 904 bytes, and the short block stops the loop. A
    // 4096-byte file needs a third read returning 0, which also stops it.
    if (n < static_cast<qint64>(sizeof block)) break;  // a short block ends the file
  }
  // A read error that only showed up as a short block is caught here, so a partial copy is never
  // committed.
  if (in.error() != QFileDevice::NoError) {
    out.cancelWriting();
    return false;
  }
  // `commit` renames the finished copy over `to`; until then any old file stays.
  return out.commit();
}

GraphModel in_black_and_white(GraphModel model, bool switch_graph_style) {
  model.draw_style = 1;
  if (switch_graph_style) model.graph_style = 0;
  model.patterned_lines = true;
  model.thick_lines = false;
  // Patterns cycle every five sets, so set 5 draws like set 0.
  for (int k = 0; k < model.num_sets(); ++k) model.sets[static_cast<std::size_t>(k)].pattern = k % 5;
  return model;
}

bool print_on(const GraphWidget& graph, QPrinter& printer, bool colour_or_grey, bool switch_graph_style) {
  // Width over height; a widget of zero height falls back to 1.5.
  const double aspect = graph.height() > 0 ? double(graph.width()) / graph.height() : 1.5;
  if (colour_or_grey) return charts::print_graph(graph.model(), printer, aspect);
  return charts::print_graph(in_black_and_white(graph.model(), switch_graph_style), printer, aspect);
}

void print_graph(GraphWidget& graph, GraphServices& services, bool switch_graph_style) {
  QPrinter printer(QPrinter::HighResolution);
  if (!services.choose_printer(&graph, printer)) return;
  if (!print_on(graph, printer, services.greyscale(), switch_graph_style))
    services.message(&graph, MessageKind::kError, QStringLiteral("Couldn't open printer"));
}

void export_graph_image(GraphWidget& graph, GraphServices& services, const QString& filter,
                        const QString& default_suffix, bool switch_graph_style) {
  const QString name = ask_save_name(services, &graph, filter, default_suffix);
  if (name.isEmpty()) return;
  const ImageKind kind = image_kind(name);
  // Recognised image kinds are written straight from the model at the widget's size and pixel
  // ratio. Only `kPrinterFile` goes on to the printer set-up.
  if (kind != ImageKind::kPrinterFile) {
    if (!write_image(graph.model(), name, kind, graph.size(), graph.devicePixelRatioF()))
      services.message(&graph, MessageKind::kError, "Unable to save " + name);
    return;
  }
  services.message(&graph, MessageKind::kInformation,
                   QStringLiteral("Select the printer for which you want to produce a file. Note that "
                                  "output will go to your selected file, not to the printer itself"));
  QPrinter printer(QPrinter::HighResolution);
  // Cancelling the printer set-up ends the action silently, with no file written.
  if (!services.set_up_printer(&graph, printer)) return;
  // A printer writes PDF here: the file's name says so, whatever extension was typed.
  const QString file = printer_file_name(name);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  if (!print_on(graph, printer, services.greyscale(), switch_graph_style)) {
    services.message(&graph, MessageKind::kError, QStringLiteral("Couldn't open printer"));
    return;
  }
  services.message(&graph, MessageKind::kInformation, "The printer file was written in PDF format to " + file);
}

void copy_graph(GraphWidget& graph) {
  graph.set_draw_mode(4);
  graph.set_draw_mode(2);
}

}  // namespace charts
