// Printing a graph: the colour mode is the one the print dialog left on the printer, and
// the "Printing"/"Greyscale" setting chooses between the graph as on the screen (colour or
// greyscale, the printer's choice) and black and white, where each series keeps its own
// dash pattern or symbol.
#include "charts/graph_actions.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "charts/graph_setup.h"
#include "charts/recording_canvas.h"
#include "charts/renderer.h"
#include "shared/plot_file.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using charts::Recorded;

/// Three series over five points, in colour, with thick lines as the graph windows draw
/// them when the "Patterns" setting is off.
charts::GraphModel three_series(int graph_type) {
  charts::GraphModel m;
  m.graph_type = graph_type;
  m.num_points = 5;
  m.thick_lines = true;
  m.sets.resize(3);
  for (int s = 0; s < 3; ++s) {
    m.sets[static_cast<std::size_t>(s)].values = {1.0 + s, 3.0 + s, 2.0 + s, 5.0 + s, 4.0 + s};
    m.sets[static_cast<std::size_t>(s)].pattern = s == 0 ? 2 : 1;
    m.sets[static_cast<std::size_t>(s)].legend = QString("Series %1").arg(s + 1);
  }
  return m;
}

TEST(GraphPrint, TheColourModeIsTheOneThePrintDialogLeft) {
  zv_qt_test::ScratchDir dir;
  charts::GraphWidget graph;
  graph.resize(600, 400);
  graph.model() = three_series(charts::kLineGraph);
  for (const bool colour_or_grey : {true, false}) {
    for (const QPrinter::ColorMode chosen : {QPrinter::Color, QPrinter::GrayScale}) {
      SCOPED_TRACE(std::string(colour_or_grey ? "colour or greyscale" : "black and white") +
                   (chosen == QPrinter::Color ? ", dialog: colour" : ", dialog: greyscale"));
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(dir.filePath("graph.pdf"));
      printer.setColorMode(chosen);  // as the print dialog left it
      ASSERT_TRUE(charts::print_on(graph, printer, colour_or_grey, true));
      EXPECT_EQ(printer.colorMode(), chosen);
      // The window's graph is as it was.
      EXPECT_EQ(graph.model().draw_style, 0);
      EXPECT_TRUE(graph.model().thick_lines);
      EXPECT_EQ(graph.model().sets[1].pattern, 1);
    }
  }
}

TEST(GraphPrint, BlackAndWhiteDrawsEachSeriesInBlackWithItsOwnPatternOrSymbol) {
  const charts::GraphModel lines = charts::in_black_and_white(three_series(charts::kLineGraph), true);
  charts::RecordingCanvas canvas(QRectF(0, 0, 800, 500));
  charts::render(lines, canvas);
  std::set<charts::Dash> dashes;
  for (int s = 0; s < lines.num_sets(); ++s) {
    const charts::Pen pen = charts::set_pen(lines, s, charts::line_unit(canvas.bounds()));
    EXPECT_EQ(pen.color, QColor(Qt::black)) << s;
    dashes.insert(pen.dash);
    bool drawn = false;
    for (const Recorded& r : canvas.of(Recorded::Op::kPolyline))
      drawn = drawn || (r.pen.dash == pen.dash && r.pen.color == pen.color && r.points.size() == 5);
    EXPECT_TRUE(drawn) << s;
  }
  EXPECT_EQ(dashes.size(), 3u);

  // A scatter: black symbols, each set's of another shape or fill.
  const charts::GraphModel scatter = charts::in_black_and_white(three_series(charts::kScatterGraph), true);
  charts::RecordingCanvas points(QRectF(0, 0, 800, 500));
  charts::render(scatter, points);
  std::set<std::pair<Recorded::Op, bool>> symbols;  // shape, filled
  for (const Recorded& r : points.calls()) {
    if (r.op != Recorded::Op::kEllipse && !(r.op == Recorded::Op::kRect && r.rect.width() < 30)) continue;
    EXPECT_EQ(r.pen.color, QColor(Qt::black));
    symbols.insert({r.op, r.fill.color.isValid()});
  }
  EXPECT_EQ(symbols.size(), 3u);
}

/// The grey a greyscale print gives `c`, 0 (black) to 255 (white): its luma with the
/// weights of ITU-R BT.601.
double print_grey(const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); }

// The residuals with their two standard error bands, and the CUSUM with its two 5% bounds,
// printed in colour or greyscale on a printer without colour: the upper and the lower line
// come out as clearly different greys.
TEST(GraphPrint, TheTwoBandsPrintAsDifferentGreys) {
  const struct {
    const char* head;
    const char* names[3];
  } plots[] = {
      {" Plot of Residuals and Two Standard Error Bands\n *\n 0 3 4 0\n 4 1960 1\n",
       {" Residuals", " 2*S.E.", " -2*S.E."}},
      {" Plot of Cumulative Sum of Recursive Residuals\n"
       " The straight lines represent critical bounds at 5% significance level\n 0 3 4 0\n 4 1960 1\n",
       {"   ", "   ", "   "}},
  };
  const double values[3][4] = {{0.5, -0.2, 0.1, -0.4}, {2, 2, 2, 2}, {-2, -2, -2, -2}};
  for (const auto& p : plots) {
    std::string text = p.head;
    for (int s = 0; s < 3; ++s) {
      text += std::string(p.names[s]) + "\n";
      for (double v : values[s]) text += " " + std::to_string(v) + "\n";
    }
    std::string error;
    const auto plot = plot_file::parse(text, &error);
    ASSERT_TRUE(plot) << error;
    const charts::GraphModel m = charts::setup_graph(*plot, {}, charts::Variant::kMainWindow).model;
    charts::RecordingCanvas canvas(QRectF(0, 0, 800, 500));
    charts::render(m, canvas);
    std::vector<QColor> band_colours;
    for (const Recorded& r : canvas.of(Recorded::Op::kPolyline))
      if (r.points.size() == 4 && std::abs(r.points[0].y() - r.points[3].y()) < 1e-9) band_colours.push_back(r.pen.color);
    ASSERT_EQ(band_colours.size(), 2u) << p.head;
    EXPECT_GE(std::abs(print_grey(band_colours[0]) - print_grey(band_colours[1])), 40.0)
        << p.head << band_colours[0].name().toStdString() << " " << band_colours[1].name().toStdString();
  }
}

}  // namespace
