// The print dialog of every window that prints: it allows printing to a file and opens on
// the printer or file the user chose last since the program started.
#pragma once

#include <functional>

class QPrinter;
class QPrintDialog;
class QWidget;

namespace charts {

/// Shows the print dialog for `printer` (object name "printDialog"), preset with the last
/// choice of this run. `run` shows the dialog modally and returns its result (the caller
/// may put a hint up meanwhile); the plain `exec` when empty. True when the user accepted,
/// and then the chosen printer or file is kept for the next print dialog.
bool choose_printer(QPrinter& printer, QWidget* parent,
                    const std::function<int(QPrintDialog&)>& run = {});

}  // namespace charts
