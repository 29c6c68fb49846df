/*
 * Prints text lines on a QPrinter. print_lines reads the printing settings from the ini file. It
 * shrinks the font until the widest line, including the user name and date, fits the page width.
 * It then centres a 78-column text with a left margin of blanks, capped so nothing runs off the
 * paper. paginate splits the lines into headed pages, which are drawn line by line.
 */
#include "qtshared/page_printer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "qtshared/text_bridge.h"
#include "shared/file_reading.h"
#include "shared/ini_file.h"

namespace qtshared {

// The margin counts blanks that centre 78 columns on the page. For example, 210 mm rounds to 8
// inches; blanks of 0.1 inch give 80 columns, so (80-78)/2 = 1 blank. A non-positive blank width
// or a page under 78 columns gives 0.
int left_margin(double page_width_mm, double blank_width_inches) {
  if (blank_width_inches <= 0.0) return 0;
  const double page_inches = std::floor(page_width_mm / 25.4 + 0.5);
  const double columns = page_inches / blank_width_inches;
  const double margin = std::floor((columns - 78.0) / 2.0 + 0.5);
  return margin > 0.0 ? static_cast<int>(margin) : 0;
}

QString print_date(const QDateTime& when) {
  return QLocale::c().toString(when, QStringLiteral("d/MMM/yyyy h:m:s"));
}

std::vector<QStringList> paginate(const QStringList& lines, const settings::Printing& printing,
                                  int margin, const QString& date) {
  // Every page opens with 5 empty lines, then "Page n" and an empty line when page numbers are on.
  // The user name and date print only on the first page.
  const QString pad(margin, ' ');
  const int per_page = printing.lines_per_page > 0 ? printing.lines_per_page
                                                    : settings::kDefaultLinesPerPage;
  std::vector<QStringList> pages(1);
  int page_number = 1;
  auto head = [&](bool first) {
    QStringList& page = pages.back();
    for (int i = 0; i < 5; ++i) page << QString();
    if (printing.page_numbers) page << pad + QStringLiteral("Page %1").arg(page_number) << QString();
    if (first && printing.print_date)
      page << pad + QString::fromStdString(printing.user_name) << pad + date << QString();
  };
  auto new_page = [&] {
    pages.emplace_back();
    ++page_number;
    head(false);
  };
  head(true);

  qsizetype count = lines.size();
  if (count > 0 && lines.back().startsWith('\f')) --count;  // a final form feed adds no page
  int counter = 0;
  bool break_due = false;  // a form feed or a full page waits for the next line
  for (qsizetype i = 0; i < count; ++i) {
    QString line = lines[i];
    if (line.startsWith('\f')) {
      break_due = true;
      line.remove(0, 1);
      // A form-feed line holding only blanks prints nothing but still breaks the page.
      if (line.trimmed().isEmpty()) continue;
    }
    // A break waits until the current page has a body line (counter > 0), so repeated form feeds
    // make no empty page. With 60 lines per page, the 61st line starts page 2.
    if ((break_due && counter > 0) || counter == per_page) {
      new_page();
      counter = 0;
    }
    break_due = false;
    pages.back() << pad + line;
    ++counter;
  }
  return pages;
}

namespace {

double widest_line(const QStringList& lines, const QFontMetricsF& metrics) {
  double widest = 0.0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

/// `font`, made smaller where needed so that the widest of `lines` fits `width` pixels of
/// `device`.
QFont fitting_font(const QFont& font, const QStringList& lines, QPaintDevice& device, double width) {
  QFont fitted = font;
  // The loop stops after 8 tries, so a line may still be wider than the page.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const double widest = widest_line(lines, QFontMetricsF(fitted, &device));
    if (widest <= width) break;
    // Glyph widths do not scale exactly with the size: shrink a little more and measure again.
    const double factor = width / widest * 0.99;
    // A font set in pixels shrinks by its pixel size, never below 1.
    if (fitted.pointSizeF() > 0) fitted.setPointSizeF(fitted.pointSizeF() * factor);
    else fitted.setPixelSize(std::max(1, static_cast<int>(fitted.pixelSize() * factor)));
  }
  return fitted;
}

}  // namespace

bool print_lines(QPrinter& printer, const QStringList& lines, const QFont& font) {
  // A printer writing to a file never waits on a FIFO nor writes into a device.
  if (!printer.outputFileName().isEmpty() &&
      file_reading::writable_target(path_from_qt(printer.outputFileName())) != file_reading::Failure::kNone)
    return false;
  const ini::IniFile file = ini::IniFile::load();
  const settings::Printing printing = settings::printing(file);
  const double page_width = printer.pageRect(QPrinter::DevicePixel).width();
  const QString date = print_date(QDateTime::currentDateTime());
  QStringList printed_lines = lines;
  // These are measured because the first page's header prints them.
  if (printing.print_date) printed_lines << QString::fromStdString(printing.user_name) << date;
  const QFont used = fitting_font(font, printed_lines, printer, page_width);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
  // The width of one blank in inches on screen is the average over 78 blanks divided by the
  // logical dpi, with 96 when there is no screen.
  const double blank = QFontMetricsF(used).horizontalAdvance(QString(78, ' ')) / 78.0 / dpi;
  int margin = left_margin(printer.pageRect(QPrinter::Millimeter).width(), blank);
  // The margin never pushes the widest line off the paper.
  const QFontMetricsF printed(used, &printer);
  const double widest = widest_line(printed_lines, printed);
  const double printed_blank = printed.horizontalAdvance(QLatin1Char(' '));
  // For example, a 4800-pixel page, a widest line of 4700 and 50-pixel blanks allow at most 2
  // blanks of margin.
  if (printed_blank > 0.0)
    margin = std::min(margin, std::max(0, static_cast<int>(std::floor((page_width - widest) / printed_blank))));
  const std::vector<QStringList> pages = paginate(lines, printing, margin, date);

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setFont(used);
  const QFontMetrics metrics(used, &printer);
  const int line_height = metrics.lineSpacing();
  const int bottom = printer.pageRect(QPrinter::DevicePixel).height();
  bool first_sheet = true;
  for (const QStringList& page : pages) {
    if (!first_sheet) printer.newPage();
    first_sheet = false;
    int y = metrics.ascent();
    for (const QString& line : page) {
      // y is the baseline. A page longer than the paper continues on a fresh sheet, without a new
      // header.
      if (y + metrics.descent() > bottom) {  // longer than the paper: go on overleaf
        printer.newPage();
        y = metrics.ascent();
      }
      painter.drawText(0, y, line);
      y += line_height;
    }
  }
  // The result reports whether the painter finished on the printer.
  return painter.end();
}

}  // namespace qtshared
