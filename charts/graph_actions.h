// What both graph windows' buttons do alike: print, export to an image file, copy to the
// clipboard, and copy the plot file to a saved graph file.
#pragma once

#include <QString>

class QPrinter;

#include "charts/graph_services.h"
#include "charts/graph_widget.h"

namespace charts {

/// Writes a complete copy of the file `from` to `to` in blocks of 2048 bytes: the copy is
/// written beside `to` and renamed over it only once complete, so a failure leaves any old
/// `to` as it was. Returns false on any read or write error or when `is_writable_target`
/// refuses `to`. Cost O(file size).
bool copy_graph_file(const QString& from, const QString& to);

/// `model` as a print in black and white draws it: every series in black with a dash
/// pattern of its own (set k, from 0, pattern k mod 5) and, in a scatter, a symbol of its
/// own; grid lines at the y ticks when `switch_graph_style`.
GraphModel in_black_and_white(GraphModel model, bool switch_graph_style);

/// Prints the graph on one page of `printer`, in the colour mode the print dialog left on
/// it: with `colour_or_grey` (the "Printing"/"Greyscale" setting) as on the screen, in the
/// printer's colours or greys; without it `in_black_and_white`. The window's graph is left
/// as it was. False when the printer cannot be opened.
bool print_on(const GraphWidget& graph, QPrinter& printer, bool colour_or_grey, bool switch_graph_style);

/// The Print button: the print dialog, then `print_on` with the "Printing"/"Greyscale"
/// setting. A printer that cannot be opened gives "Couldn't open printer".
void print_graph(GraphWidget& graph, GraphServices& services, bool switch_graph_style);

/// The Image to file button: a save dialog with `filter`; a name whose extension is one of
/// `ImageKind`'s formats (.bmp, .wmf, .png, .jpg/.jpeg, .svg, .pdf) gets that picture at the
/// graph's size; any other name is printed on a printer the user sets up (as `print_graph`
/// prints) to a PDF file named by `printer_file_name`. Failures are reported.
void export_graph_image(GraphWidget& graph, GraphServices& services, const QString& filter,
                        const QString& default_suffix, bool switch_graph_style);

/// The Copy button: the graph goes to the clipboard as an image.
void copy_graph(GraphWidget& graph);

}  // namespace charts
