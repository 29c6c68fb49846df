// Printing a graph: the colour mode is the one the print dialog left on the printer, and
// the "Printing"/"Greyscale" setting chooses between the graph as on the screen (colour or
// greyscale, the printer's choice) and black and white, where each series keeps its own
// dash pattern or symbol.
#include "charts/graph_actions.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <utility>

#include "charts/recording_canvas.h"
#include "charts/renderer.h"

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
  QTemporaryDir dir;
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

}  // namespace
