#include "charts/print_choice.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QVariant>

namespace charts {

namespace {

// The choice lives on the application object: the program and the dialog library each link
// their own copy of this code, and a print from either window must see the other's choice.
constexpr const char* kPrinterProperty = "zelvorinLastPrinter";
constexpr const char* kFileProperty = "zelvorinLastPrintFile";

void preset(QPrinter& printer) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  const QString file = app->property(kFileProperty).toString();
  const QString name = app->property(kPrinterProperty).toString();
  if (!file.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
  } else if (!name.isEmpty()) {
    printer.setPrinterName(name);
  }
}

void remember(const QPrinter& printer) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  const bool to_file = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
  app->setProperty(kFileProperty, to_file ? printer.outputFileName() : QString());
  app->setProperty(kPrinterProperty, to_file ? QString() : printer.printerName());
}

}  // namespace

bool choose_printer(QPrinter& printer, QWidget* parent, const std::function<int(QPrintDialog&)>& run) {
  preset(printer);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName("printDialog");
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  const int result = run ? run(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return false;
  remember(printer);
  return true;
}

}  // namespace charts
