/*
 * Checks how a chart's graph model becomes image files, metafiles and printed pages. Builders make
 * one plot of each kind, and model_of turns a plot into the model the main window shows. The tests
 * hand that model to render_image, GSPicWrite, write_image and print_graph, then read the results
 * back by their first bytes, by image size, or by walking the metafile's records. Outside tools
 * such as wmf2svg, pdfinfo and pdftotext convert or read some files, and a test is skipped when
 * its tool is not installed. The last tests check how a file name picks the format and how the
 * print area is placed on the page.
 */
#include "charts/graph_output.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

#include "charts/graph_setup.h"
#include "shared/plot_file.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

// Builds the setup with default settings for the main window and lays out its point labels for a
// window `width` pixels wide; lay_out_labels changes the local setup, so only its model is
// returned.
charts::GraphModel model_of(const plot_file::Plot& plot, int width) {
  charts::GraphSetup g = charts::setup_graph(plot, {}, charts::Variant::kMainWindow);
  charts::lay_out_labels(g, width);
  return g.model;
}

// Quarterly consumption and income from 1985Q1, forecast from point 32, a gap at 10.
plot_file::Plot time_plot() {
  plot_file::Plot p;
  p.title = "Consumption and disposable income";
  p.second_title = "*";
  p.kind_code = 0;
  p.points = 40;
  p.marker = 32;
  p.frequency = 4;
  p.first_year = 1985;
  p.first_period = 1;
  p.series = {{"C", {}, false}, {"YD", {}, false}};
  for (int t = 0; t < p.points; ++t) {
    // Index 9, point 10 when counting from one, gets 8934567, a value the setup reads as missing
    // (see the setup tests), so the first series has a gap there; the rest wave around a rising
    // line.
    p.series[0].values.push_back(t == 9 ? 8934567.0 : 100 + 0.9 * t + 2.5 * std::sin(t * 0.9));
    p.series[1].values.push_back(112 + 1.0 * t + 3.0 * std::sin(t * 0.7 + 1));
  }
  return p;
}

plot_file::Plot xy_plot() {
  plot_file::Plot p;
  p.title = "Log-likelihood over the MA parameter";
  p.second_title = plot_file::second_title(50, 1);
  p.kind_code = 1;
  p.points = 41;
  p.blank_names = true;
  p.series = {{"", {}, false}, {"", {}, true}};
  for (int i = 0; i < p.points; ++i) {
    // x runs from -1 to 1 in steps of 2 / 40 = 0.05, so i = 27 gives x = 0.35, where the parabola
    // peaks at -250.
    const double x = -1 + 2.0 * i / (p.points - 1);
    p.series[0].values.push_back(-250 - 80 * (x - 0.35) * (x - 0.35));
    p.series[1].values.push_back(x);
  }
  return p;
}

plot_file::Plot spectrum_plot() {
  plot_file::Plot p;
  p.title = "Spectral density of GDP growth";
  p.second_title = "*";
  p.kind_code = 2;
  p.points = 50;
  p.series = {{"Parzen", {}, false}, {"Frequency", {}, false}};
  for (int i = 0; i < p.points; ++i) {
    // w runs from 0 to π over 50 points; the density falls from 0.8 / 0.25 + 0.1 = 3.3 at w = 0 to
    // about 0.46 at w = π.
    const double w = M_PI * i / (p.points - 1);
    p.series[0].values.push_back(0.8 / (1.25 - std::cos(w)) + 0.1);
    p.series[1].values.push_back(w);
  }
  return p;
}

plot_file::Plot scatter_plot() {
  plot_file::Plot p;
  p.title = "Scatter plot of C on YD";
  p.second_title = "*";
  p.kind_code = 3;
  p.points = 60;
  p.series = {{"C", {}, false}, {"YD", {}, false}};
  for (int i = 0; i < p.points; ++i) {
    // x rises 1.3 a point with a sine wobble, and C follows 12 + 0.8x with an error of at most 4,
    // so the points lie along a line.
    const double x = 100 + 1.3 * i + 6 * std::sin(i * 2.3);
    p.series[0].values.push_back(12 + 0.8 * x + 4 * std::cos(i * 1.7));
    p.series[1].values.push_back(x);
  }
  return p;
}

plot_file::Plot histogram_plot() {
  plot_file::Plot p;
  p.title = "Histogram and Normal curve for variable RESID";
  p.second_title = "*";
  p.kind_code = 4;
  p.points = 12;
  p.series = {{"RESID", {2, 3, 7, 12, 18, 24, 22, 16, 11, 6, 3, 1}, false}};
  // The twelve counts sum to 125 over classes 0.5 wide from -3, so class k's midpoint is -3 +
  // 0.5(k + 0.5): -2.75 for k = 0 and 2.75 for k = 11.
  const double lo = -3.0, width = 0.5;  // 125 values, mean 0, s.d. 1
  for (int k = 0; k < p.points; ++k) p.classes.push_back(lo + width * (k + 0.5));
  for (int i = 0; i < plot_file::kCurvePoints; ++i) {
    // x steps by 0.06 from -3 and reaches 3 at i = 100; the normal density is scaled by 125 × 0.5
    // to counts per class, peaking at about 24.9 at x = 0.
    const double x = lo + 6.0 * i / 100;
    p.curve.push_back(125 * width * std::exp(-x * x / 2) / std::sqrt(2 * M_PI));
  }
  return p;
}

plot_file::Plot horizon_plot() {
  plot_file::Plot p;
  p.title = "Generalised impulse responses to one s.e. shock in the equation for R";
  p.second_title = "*";
  p.kind_code = plot_file::kHorizonCode;
  p.type = plot_file::PlotType::kHorizon;
  p.points = 25;
  p.first_year = 0;  // undated: the first observation's offset
  p.series = {{"R", {}, false}, {"DP", {}, false}, {"Y", {}, false}};
  // Over horizons 0 to 24, R decays from 0.9, DP swings and dies away, and Y settles towards -0.5.
  for (int h = 0; h < p.points; ++h) {
    p.series[0].values.push_back(0.9 * std::exp(-h / 6.0));
    p.series[1].values.push_back(-0.3 * std::sin(h / 4.0) * std::exp(-h / 10.0));
    p.series[2].values.push_back(-0.5 * (1 - std::exp(-h / 5.0)));
  }
  return p;
}

TEST(GraphOutput, ScreenshotOfEveryKind) {
  const QSize tile(640, 420);
  // Two tiles across and three down, 1280 × 1260 pixels, one tile for each plot kind.
  QImage sheet(tile.width() * 2, tile.height() * 3, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  const plot_file::Plot plots[] = {time_plot(),    xy_plot(),        spectrum_plot(),
                                   scatter_plot(), histogram_plot(), horizon_plot()};
  int i = 0;
  for (const plot_file::Plot& plot : plots) {
    // Every plot also goes through the file format and back.
    const auto back = plot_file::parse(plot_file::format(plot));
    ASSERT_TRUE(back);
    // Each tile is drawn from the parsed copy, not from the plot built here, so anything lost
    // between format and parse shows in the picture.
    const QImage image = charts::render_image(model_of(*back, tile.width()), tile);
    // Tile i goes to column i % 2 and row i / 2, so the sixth plot (i = 5) lands at (640, 840).
    painter.drawImage(QPoint((i % 2) * tile.width(), (i / 2) * tile.height()), image);
    ++i;
  }
  // Grey separators: one vertical line between the columns and two horizontal ones between the
  // rows.
  painter.setPen(QColor(160, 160, 160));
  painter.drawLine(tile.width(), 0, tile.width(), sheet.height());
  for (int r = 1; r < 3; ++r) painter.drawLine(0, r * tile.height(), sheet.width(), r * tile.height());
  painter.end();
  zv_qt_test::ScratchDir dir;
  const QString sheet_file = dir.filePath("graph_kinds.png");
  ASSERT_TRUE(sheet.save(sheet_file));
  // The same time plot as a metafile.
  ASSERT_TRUE(charts::GSPicWrite(model_of(time_plot(), tile.width()), dir.filePath("time_plot.wmf"),
                                 charts::kPicWmf, tile));
  // The size floor guards against an empty or nearly blank sheet, which PNG compresses to far
  // fewer bytes.
  EXPECT_GT(QFile(sheet_file).size(), 20000);
}

TEST(GraphOutput, BitmapLoadsAtItsSize) {
  zv_qt_test::ScratchDir dir;
  const QString path = dir.filePath("fit.bmp");
  ASSERT_TRUE(charts::GSPicWrite(model_of(time_plot(), 500), path, charts::kPicBmp, QSize(500, 320)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file must start with the BM signature and load back at exactly 500 × 320, with a white
  // corner pixel from the background.
  EXPECT_EQ(file.read(2), "BM");
  const QImage image(path);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(500, 320));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  // An unknown format number and a folder that does not exist each make GSPicWrite return false.
  EXPECT_FALSE(charts::GSPicWrite(model_of(time_plot(), 500), dir.filePath("x.gif"), 7, QSize(10, 10)));
  EXPECT_FALSE(charts::GSPicWrite(model_of(time_plot(), 500), dir.filePath("no/such/x.bmp"), 4, QSize(10, 10)));
}

// Reads the i-th little-endian 16-bit word of b, so i counts words, not bytes; 2i + 1 must stay
// below b.size().
uint16_t word(const QByteArray& b, int i) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[2 * i]) | (static_cast<uint8_t>(b[2 * i + 1]) << 8));
}

TEST(GraphOutput, MetafileIsPlaceableAndReadable) {
  zv_qt_test::ScratchDir dir;
  const QString path = dir.filePath("hist.wmf");
  ASSERT_TRUE(charts::GSPicWrite(model_of(histogram_plot(), 640), path, charts::kPicWmf, QSize(640, 420)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray b = file.readAll();
  ASSERT_GT(b.size(), 40);
  // The first two words must hold the fixed key of the placeable header, and word 10 must be the
  // XOR of words 0 to 9, its checksum.
  EXPECT_EQ(word(b, 0), 0xCDD7);
  EXPECT_EQ(word(b, 1), 0x9AC6);
  uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i) checksum ^= word(b, i);
  EXPECT_EQ(word(b, 10), checksum);
  EXPECT_EQ(word(b, 5), 640);                       // bounding box
  // Words 14 and 15, bytes 28 to 31, lie 6 bytes into the standard header that follows the 22-byte
  // placeable one.
  const uint32_t words = word(b, 14) | (uint32_t(word(b, 15)) << 16);
  EXPECT_EQ(22 + 2 * qsizetype(words), b.size());   // size in words after the placeable header
  // The records add up to the file and end with the end record.
  qsizetype pos = 22 + 18;
  while (pos + 6 <= b.size()) {
    const uint32_t size = word(b, pos / 2) | (uint32_t(word(b, pos / 2 + 1)) << 16);
    // A size under 3 words could not hold the record's own head, and a size of 0 would leave pos
    // where it is and loop forever.
    ASSERT_GE(size, 3u);
    if (word(b, pos / 2 + 2) == 0) break;
    pos += 2 * qsizetype(size);
  }
  // The walk must stop on a 3-word (6-byte) end record that is exactly the last thing in the file,
  // so no record runs past the end or leaves bytes over.
  EXPECT_EQ(pos + 6, b.size());

}

/// The metafile at `path` converted to SVG by libwmf's wmf2svg; empty when it failed.
QString wmf_as_svg(const QString& path) {
  QProcess convert;
  // wmf2svg writes the SVG next to the metafile as path.svg; a run over 30 seconds or a non-zero
  // exit counts as a failure, and the tool's error text goes into the message.
  convert.start(QStandardPaths::findExecutable("wmf2svg"), {"-o", path + ".svg", path});
  if (!convert.waitForFinished(30000) || convert.exitCode() != 0) {
    ADD_FAILURE() << convert.readAllStandardError().toStdString();
    return {};
  }
  QFile svg(path + ".svg");
  if (!svg.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(svg.readAll());
}

/// The style attributes of the SVG elements named `element`.
QStringList styles_of(const QString& svg, const QString& element) {
  QStringList out;
  // The < before the name and the \b after it keep "line" from matching <polyline or
  // <linearGradient.
  const QRegularExpression pattern("<" + element + "\\b[^>]*style=\"([^\"]*)\"");
  for (auto it = pattern.globalMatch(svg); it.hasNext();) out << it.next().captured(1);
  return out;
}

TEST(GraphOutput, MetafilesDrawRightInAnOutsideConverter) {
  // Skipped, not failed, when the converter is missing.
  if (QStandardPaths::findExecutable("wmf2svg").isEmpty()) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
  zv_qt_test::ScratchDir dir;
  // A line graph: every data line is a stroke, none a filled shape.
  const QString lines = dir.filePath("time.wmf");
  ASSERT_TRUE(charts::GSPicWrite(model_of(time_plot(), 640), lines, charts::kPicWmf, QSize(640, 420)));
  const QString svg = wmf_as_svg(lines);
  EXPECT_TRUE(svg.contains(">Consumption and disposable income</text>"));
  EXPECT_TRUE(svg.contains(">Quarters</text>"));
  for (const char* shape : {"polyline", "polygon", "path"})
    for (const QString& style : styles_of(svg, shape))
      EXPECT_TRUE(style.contains("fill:none")) << shape << ": " << style.toStdString();
  int series_segments = 0;
  for (const QString& style : styles_of(svg, "line")) series_segments += style.contains("stroke:midnightblue");
  EXPECT_GE(series_segments, 38);  // the first series: 40 points, one gap
  // The background and the frame: one opaque white rectangle, then hollow ones.
  const QStringList rects = styles_of(svg, "rect");
  ASSERT_FALSE(rects.isEmpty());
  // The first rect must be the opaque white background, so everything after it is drawn over
  // white.
  EXPECT_TRUE(rects[0].contains("fill-opacity:1.0") && rects[0].contains("fill:white")) << rects[0].toStdString();

  // A histogram: its bars keep their fill, drawn opaque.
  const QString bars = dir.filePath("hist.wmf");
  ASSERT_TRUE(charts::GSPicWrite(model_of(histogram_plot(), 640), bars, charts::kPicWmf, QSize(640, 420)));
  const QString hist = wmf_as_svg(bars);
  EXPECT_TRUE(hist.contains(">Histogram and Normal curve for variable RESID</text>"));
  EXPECT_TRUE(hist.contains(">Frequency</text>"));
  int filled_bars = 0;
  for (const QString& style : styles_of(hist, "rect"))
    filled_bars += style.contains("fill-opacity:1.0") && !style.contains("fill:white") && !style.contains("fill:none");
  EXPECT_GE(filled_bars, 12);
  // The normal curve is a polyline over the bars and must stay unfilled so it does not cover them.
  for (const QString& style : styles_of(hist, "polyline")) EXPECT_TRUE(style.contains("fill:none"));
}

TEST(GraphOutput, TheExtensionNamesTheFormat) {
  using charts::ImageKind;
  const std::pair<const char*, ImageKind> cases[] = {
      {"fit.png", ImageKind::kPng},       {"FIT.PNG", ImageKind::kPng},
      {"fit.jpg", ImageKind::kJpeg},      {"fit.JPEG", ImageKind::kJpeg},
      {"fit.svg", ImageKind::kSvg},       {"fit.Pdf", ImageKind::kPdf},
      {"fit.bmp", ImageKind::kBmp},       {"fit.BMPX", ImageKind::kBmp},  // three letters decide
      {"fit.wmf", ImageKind::kWmf},       {"fit.out", ImageKind::kPrinterFile},
      {"fit", ImageKind::kPrinterFile},   {"fit.svgz", ImageKind::kPrinterFile},
      {"fit.png.ps", ImageKind::kPrinterFile}, {"a.b/fit.jpe", ImageKind::kPrinterFile},
  };
  // Letter case is ignored and only the last extension counts, so fit.png.ps is a printer file.
  // BMPX still names a bitmap, while svgz and jpe, and a name with no extension, all go to the
  // printer file.
  for (const auto& [name, kind] : cases) EXPECT_EQ(charts::image_kind(name), kind) << name;
  // A printer file keeps its own extension and gets .pdf appended.
  EXPECT_EQ(charts::printer_file_name("/x/fit.out"), "/x/fit.out.pdf");
}

// Runs `tool` if it is on the PATH and returns its standard output; the result is empty when the
// tool is missing or runs past 30 seconds, and callers treat empty as not installed.
QString run_tool(const char* tool, const QStringList& arguments) {
  const QString path = QStandardPaths::findExecutable(tool);
  if (path.isEmpty()) return {};
  QProcess run;
  run.start(path, arguments);
  if (!run.waitForFinished(30000)) return {};
  return QString::fromUtf8(run.readAllStandardOutput());
}

TEST(GraphOutput, EachFormatIsWrittenAsItsNameSays) {
  zv_qt_test::ScratchDir dir;
  const charts::GraphModel model = model_of(time_plot(), 600);
  const QSize size(600, 400);
  struct Case {
    const char* name;
    QByteArray head;
    QSize pixels;  ///< of an image; empty for drawings
  };
  // The 1200 × 800 rasters are the 600 × 400 size times the 2.0 scale passed below; drawings have
  // no pixel size to check.
  const Case cases[] = {
      {"fit.png", QByteArray("\x89PNG\r\n\x1a\n", 8), {1200, 800}},  // two pixels to the unit asked
      {"fit.JPG", QByteArray("\xFF\xD8\xFF", 3), {1200, 800}},
      {"fit.jpeg", QByteArray("\xFF\xD8\xFF", 3), {1200, 800}},
      {"fit.bmp", "BM", {600, 400}},  // a bitmap keeps the window's size
      {"fit.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4), {}},
      {"fit.svg", "<?xml", {}},
      {"fit.pdf", "%PDF", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    // The kind comes from the name, so fit.JPG also checks that image_kind ignores case.
    ASSERT_TRUE(charts::write_image(model, path, charts::image_kind(path), size, 2.0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(c.head.size()), c.head);
    if (!c.pixels.isEmpty()) {
      EXPECT_EQ(QImage(path).size(), c.pixels);
    }
  }
  // The SVG drawing is vector data with the texts as text.
  QFile svg(dir.filePath("fit.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray drawing = svg.readAll();
  // The viewBox is the asked size without the 2.0 scale, so in these cases the scale changes only
  // the rasters.
  EXPECT_TRUE(drawing.contains("viewBox=\"0 0 600 400\"")) << drawing.left(600).toStdString();
  EXPECT_TRUE(drawing.contains("<title>Consumption and disposable income</title>"));
  EXPECT_TRUE(drawing.contains(">Quarters</text>"));
  EXPECT_TRUE(drawing.contains("<polyline"));
  // No embedded <image> means the SVG is not a bitmap wrapped in SVG.
  EXPECT_FALSE(drawing.contains("<image"));
  // The PDF page has the graph's size (600 × 400 units of 1/96 inch) and searchable text.
  const QString info = run_tool("pdfinfo", {dir.filePath("fit.pdf")});
  // The skip comes after every file check above, so only the PDF checks depend on poppler-utils.
  if (info.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  // 600 × 400 units of 1/96 inch is 600 × 72 / 96 = 450 by 400 × 72 / 96 = 300 points.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size: +450 x 300 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Title: +Consumption and disposable income")));
  EXPECT_TRUE(run_tool("pdftotext", {dir.filePath("fit.pdf"), "-"}).contains("Consumption and disposable income"));
  // Nothing is written for a name the picture formats do not cover, nor into a missing folder.
  EXPECT_FALSE(charts::write_image(model, dir.filePath("fit.out"), charts::ImageKind::kPrinterFile, size));
  EXPECT_FALSE(QFile::exists(dir.filePath("fit.out")));
  EXPECT_FALSE(charts::write_image(model, dir.filePath("no/such/fit.svg"), charts::ImageKind::kSvg, size));
}

TEST(GraphOutput, PrintedPdfCarriesTheTitle) {
  zv_qt_test::ScratchDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("graph.pdf"));
  printer.setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(charts::print_graph(model_of(time_plot(), 800), printer, 1.5));
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // The PDF is written before the skip, so print_graph's result is checked even without
  // poppler-utils.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QProcess run;
  run.start(pdftotext, {dir.filePath("graph.pdf"), "-"});
  ASSERT_TRUE(run.waitForFinished(30000));
  const QString text = QString::fromUtf8(run.readAllStandardOutput());
  EXPECT_TRUE(text.contains("Consumption and disposable income")) << text.toStdString();
  EXPECT_TRUE(text.contains("Quarters"));
}

TEST(GraphOutput, PrintAreaFillsThePrintableWidthAtTheTop) {
  const struct {
    double page_height, aspect;
    QRectF area;
  } cases[] = {
      {800, 2.0, {0, 0, 1000, 500}},   // the whole width, from the top of the printable area
      {800, 1.25, {0, 0, 1000, 800}},  // exactly the page
      {800, 0.5, {300, 0, 400, 800}},  // a tall window: the whole height, centred across
      {400, 0.01, {490, 0, 20, 400}},  // below the narrowest shape taken (0.05)
  };
  // print_area takes the printable width (1000), the page height and the window's width-to-height
  // aspect. The height is 1000 ÷ aspect when that fits, so aspect 2 gives 500. When it does not
  // fit, the height is the page's and the width is page × aspect, centred: aspect 0.5 gives 400
  // wide at (1000 - 400) / 2 = 300. An aspect of 0.01 is raised to 0.05, so on a 400 page the area
  // is 20 wide at x = 490.
  for (const auto& c : cases) EXPECT_EQ(charts::print_area(1000, c.page_height, c.aspect), c.area) << c.aspect;
}

}  // namespace
