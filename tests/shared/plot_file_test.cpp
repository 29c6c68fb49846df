/*
 * Checks plot_file's reading and writing of plot text files. Such a file holds a title, a second
 * title, an integer header (kind, series count, points, a fourth item and an optional plot type),
 * and a date record of frequency, first year and first period. Then, for each series, come a name
 * and one value per record. parse returns an empty result and fills error for a broken file, and
 * format writes a Plot that parse reads back. type_info, known_type and second_title hold the
 * table of plot types, which decides kind, X series, blank names and span.
 */
#include "shared/plot_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "shared/exchange_slots.h"

namespace {

using plot_file::Kind;
using plot_file::Plot;

// Two quarterly series from 1990Q3, one gap, a D exponent, CRLF line ends.
constexpr std::string_view kQuarterly =
    " Consumption and income\r\n"
    " *\r\n"
    " 0 2 4 0\r\n"
    " 4 1990 3\r\n"
    " C             \r\n"
    " 101.5\r\n"
    " 8934567\r\n"
    " 1.03D+02\r\n"
    " 104\r\n"
    " Y             \r\n"
    " 120\r\n"
    " 121.25\r\n"
    " -1.5d-1\r\n"
    " .5\r\n";

// Header " 0 2 4 0" gives kind 0 with two series of four points, and " 4 1990 3" gives frequency 4
// from 1990 period 3. D and d exponents read as E, and the second C value's text reads back as
// limits::kMissing.
TEST(PlotFileParse, QuarterlyTimePlot) {
  std::string error;
  const auto plot = plot_file::parse(kQuarterly, &error);
  ASSERT_TRUE(plot) << error;
  EXPECT_EQ(plot->title, "Consumption and income");
  EXPECT_EQ(plot->second_title, "*");
  EXPECT_EQ(plot->kind(), Kind::kTime);
  EXPECT_EQ(plot->numbering(), plot_file::Numbering::kDates);
  EXPECT_EQ(plot->points, 4);
  EXPECT_EQ(plot->plotted_sets(), 2);
  EXPECT_EQ(plot->frequency, 4);
  EXPECT_EQ(plot->first_year, 1990);
  EXPECT_EQ(plot->first_period, 3);
  ASSERT_EQ(plot->series.size(), 2u);
  EXPECT_EQ(plot->series[0].name, "C");
  EXPECT_EQ(plot->series[0].values, (std::vector<double>{101.5, limits::kMissing, 103.0, 104.0}));
  EXPECT_TRUE(plot_file::is_missing(plot->series[0].values[1]));
  EXPECT_EQ(plot->series[1].values, (std::vector<double>{120.0, 121.25, -0.15, 0.5}));
}

// A kind-4 file with one series of three counts, then three class midpoints, then curve_values
// curve points counting up from 0.
std::string histogram_text(int curve_values) {
  std::string text = " Histogram and Normal curve for variable X\n *\n 4 1 3 0\n 1 1 1\n X             \n";
  for (const char* count : {" 2\n", " 5\n", " 3\n"}) text += count;
  for (const char* mid : {" -1\n", " 0\n", " 1\n"}) text += mid;
  for (int i = 0; i < curve_values; ++i) text += " " + std::to_string(i) + "\n";
  return text;
}

TEST(PlotFileParse, HistogramCarriesClassesAndCurve) {
  const auto plot = plot_file::parse(histogram_text(101));
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->kind(), Kind::kHistogram);
  EXPECT_EQ(plot->series[0].values, (std::vector<double>{2, 5, 3}));
  EXPECT_EQ(plot->classes, (std::vector<double>{-1, 0, 1}));
  ASSERT_EQ(plot->curve.size(), 101u);
  EXPECT_EQ(plot->curve[100], 100.0);

  std::string error;
  // One point short of the 101 that the first parse took is refused, and the error names the
  // density curve.
  EXPECT_FALSE(plot_file::parse(histogram_text(100), &error));
  EXPECT_NE(error.find("density curve"), std::string::npos);
}

TEST(PlotFileParse, XSeriesAndHorizonKinds) {
  // Kind 3 with two series: the second is the X series, so only one set is plotted.
  const auto xy = plot_file::parse(" t\n *\n 3 2 2 2\n 1 1 1\n Y\n 1\n 2\n X\n 3\n 4\n");
  ASSERT_TRUE(xy);
  EXPECT_EQ(xy->kind(), Kind::kScatter);
  EXPECT_TRUE(xy->has_x_series());
  EXPECT_EQ(xy->plotted_sets(), 1);
  EXPECT_EQ(xy->series[1].name, "X");

  // Kind 6 numbers its points as a horizon yet is still a time plot; a blank title and a blank
  // name read as empty.
  const auto horizon = plot_file::parse(" \n *\n 6 1 1 0\n 1 1 1\n    \n 0.25\n");
  ASSERT_TRUE(horizon);
  EXPECT_EQ(horizon->numbering(), plot_file::Numbering::kHorizon);
  EXPECT_EQ(horizon->kind(), Kind::kTime);
  EXPECT_EQ(horizon->title, "");
  EXPECT_EQ(horizon->series[0].name, "");
}

TEST(PlotFileParse, RefusesBrokenFiles) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {" t\n *\n 0 1 3 0\n 1 1 1\n A\n 1\n 2\n", "short series"},
      {" t\n *\n 0 1 2 0\n", "no date record"},
      {" t\n", "no second title"},
      {" t\n *\n 0 1 2 0\n 1 1 1\n A\n 1\n x2\n", "unreadable value"},
      {" t\n *\n 0 1 2.5 0\n 1 1 1\n A\n 1\n 2\n", "real where an integer belongs"},
      {" t\n *\n 5 1 1 0\n 1 1 1\n A\n 1\n", "kind outside the table"},
      {" t\n *\n -1 1 1 0\n 1 1 1\n A\n 1\n", "negative kind"},
      {" t\n *\n 0 1 1 0\n 6 1 1\n A\n 1\n", "frequency outside the table"},
      {" t\n *\n 0 1 0 0\n 1 1 1\n", "no points"},
      {" t\n *\n 0 0 3 0\n 1 1 1\n", "no series"},
      {" t\n *\n 1 1 1 0\n 1 1 1\n A\n 1\n", "x-y plot without a y series"},
  };
  // Each case must both fail and leave a message in error, never an empty one.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(plot_file::parse(c.text, &error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
}

// Titles and names once kept a carriage return before a blank or a doubled line end, which
// the written file then lost: a graph saved and opened again changed its titles.
TEST(PlotFileParse, TextsEndBeforeCarriageReturns) {
  // Texts end at the first carriage return, even one followed by a blank, and format followed by
  // parse keeps the same title.
  const auto plot = plot_file::parse(" Title\r \r\n *\r\r\n 0 1 1 0\n 1 1 1\n AB\r\r\n 2\n");
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->title, "Title");
  EXPECT_EQ(plot->second_title, "*");
  EXPECT_EQ(plot->series[0].name, "AB");
  const auto again = plot_file::parse(plot_file::format(*plot));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->title, "Title");
}

TEST(PlotFileParse, HeaderItemsMayRunOverRecords) {
  // Free-format input takes items from as many records as it needs.
  const auto plot = plot_file::parse(" t\n *\n 0, 1\n 2 0\n 1 5 1\n A\n 1 extra\n 2\n");
  ASSERT_TRUE(plot);
  // The comma separates items like a blank, " 1 5 1" gives frequency 1 from year 5, and the word
  // after the first value on its record is not read as a value.
  EXPECT_EQ(plot->points, 2);
  EXPECT_EQ(plot->first_year, 5);
  EXPECT_EQ(plot->series[0].values, (std::vector<double>{1, 2}));
}

TEST(PlotFileWrite, ExactText) {
  Plot plot;
  // A blank title is written as one blank, like every record's leading blank. The fifth header
  // item is the type 9, the name is padded to 14 characters, and NaN is written as the
  // missing-value text.
  plot.title = "   ";
  plot.second_title = plot_file::second_title(9, 12);
  plot.kind_code = 0;
  plot.type = plot_file::PlotType::kWindowSize;
  plot.points = 3;
  plot.frequency = 2;
  plot.first_year = 1960;
  plot.series = {{"GDP", {0.1, std::numeric_limits<double>::quiet_NaN(), -2.5e-300}, false}};
  EXPECT_EQ(plot_file::format(plot),
            " \n"
            " Window size 12\n"
            " 0 1 3 0 9\n"
            " 2 1960 1\n"
            " GDP           \n"
            " 0.1\n"
            " 8934567\n"
            " -2.5e-300\n");
}

TEST(PlotFileWrite, RoundTripsThroughTheParser) {
  Plot plot;
  plot.title = "Plot of the log-likelihood";
  plot.second_title = plot_file::second_title(50, 2);
  plot.kind_code = 1;
  plot.points = 3;
  plot.blank_names = true;
  plot.series = {{"", {1.0 / 3.0, -1e-12, std::numeric_limits<double>::infinity()}, false},
                 {"", {-1.0, 0.0, 1.0 / 3.0}, true}};
  const auto back = plot_file::parse(plot_file::format(plot));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->second_title, plot.second_title);
  // Doubles go out as text that reads back bit for bit, and infinity comes back as missing.
  EXPECT_EQ(back->series[0].values[0], 1.0 / 3.0);  // exact
  EXPECT_EQ(back->series[0].values[1], -1e-12);
  EXPECT_TRUE(plot_file::is_missing(back->series[0].values[2]));
  // The grid is written in single precision: the shortest text of the float nearest 1/3.
  EXPECT_NE(plot_file::format(plot).find("\n 0.33333334\n"), std::string::npos);
  // Reading back gives that float's value, not 1/3 itself, so the comparison is made in float.
  EXPECT_EQ(static_cast<float>(back->series[1].values[2]), 1.0f / 3.0f);
}

// Record 3's fifth integer names the plot type. A file that names none (written the old
// way, or a saved graph) or names one this reader does not know or that does not fit the
// graph kind reads as the type that reads alike: the kind's plain type, the lag-order type
// for its bottom title.
TEST(PlotFileParse, TheTypeTellsWhatThePlotIs) {
  using plot_file::Numbering;
  using plot_file::PlotType;
  // Each header is records 2 and 3. The type comes from the fifth item when that item is known and
  // fits the kind; otherwise it comes from the second title, where "Order of lags" gives kLagOrder
  // and other titles give the kind's plain type. Kind 6 reads as kHorizon with or without 600.
  const struct {
    const char* header;  // records 2 and 3
    PlotType type;
    Numbering numbering;
  } cases[] = {
      {" Order of lags\n 0 1 1 0 6\n", PlotType::kLagOrder, Numbering::kOrder},
      {" Order of lags\n 0 1 1 0\n", PlotType::kLagOrder, Numbering::kOrder},
      {" *\n 0 1 1 0 6\n", PlotType::kLagOrder, Numbering::kOrder},
      {" Order of lags\n 0 1 1 0 1\n", PlotType::kTime, Numbering::kDates},
      {" *\n 0 1 1 0\n", PlotType::kTime, Numbering::kDates},
      {" *\n 0 1 1 0 8\n", PlotType::kCriticalBounds, Numbering::kDates},
      {" *\n 0 1 1 0 9999\n", PlotType::kTime, Numbering::kDates},            // unknown type
      {" Order of lags\n 0 1 1 0 70\n", PlotType::kLagOrder, Numbering::kOrder},  // not this kind's
      {" *\n 0 1 1 0 x\n", PlotType::kTime, Numbering::kDates},
      {" *\n 6 1 1 0\n", PlotType::kHorizon, Numbering::kHorizon},
      {" *\n 6 1 1 0 600\n", PlotType::kHorizon, Numbering::kHorizon},
      {" *\n 0, 1\n 1 0 4\n", PlotType::kForecast, Numbering::kDates},  // across records
  };
  for (const auto& c : cases) {
    // Each case is completed into a one-point file: date record " 1 1 1", name A and one value.
    const std::string text = std::string(" t\n") + c.header + " 1 1 1\n A\n 1\n";
    std::string error;
    const auto plot = plot_file::parse(text, &error);
    ASSERT_TRUE(plot) << text << error;
    EXPECT_EQ(plot->type, c.type) << text;
    EXPECT_EQ(plot->numbering(), c.numbering) << text;
  }
}

// Every plot type comes back from its file as itself, with the layout of its kind.
TEST(PlotFileWrite, EveryTypeReadsBackAsItself) {
  // Each code is written with its own second title, its kind's layout from type_info, an X series
  // where the type has one and a full curve for histograms, and must parse back as the same type.
  for (int code : {1, 3, 4, 5, 6, 7, 8, 9, 17, 18, 27, 50, 70, 600}) {
    const auto type = plot_file::known_type(code);
    ASSERT_TRUE(type) << code;
    const plot_file::TypeInfo info = plot_file::type_info(code);
    Plot plot;
    plot.title = "t";
    plot.second_title = plot_file::second_title(code, 2);
    plot.kind_code = info.kind_code;
    plot.type = *type;
    plot.points = 2;
    plot.series = {{"A", {1.0, 2.0}, false}};
    if (info.x_series) plot.series.push_back({"X", {3.0, 4.0}, false});
    if (plot.kind() == Kind::kHistogram) {
      plot.classes = {0.5, 1.5};
      plot.curve.assign(plot_file::kCurvePoints, 0.25);
    }
    std::string error;
    const auto back = plot_file::parse(plot_file::format(plot), &error);
    ASSERT_TRUE(back) << code << ": " << error;
    EXPECT_EQ(back->type, *type) << code;
  }
  EXPECT_FALSE(plot_file::known_type(2));
  EXPECT_FALSE(plot_file::known_type(0));
}

TEST(PlotTypes, TableAndSecondTitles) {
  const struct {
    int type, kind;
    bool x, blank, span;
  } table[] = {
      {1, 0, false, false, false},  {4, 0, false, false, true},  {5, 1, true, true, false},
      {50, 1, true, true, false},   {7, 1, true, false, true},   {70, 2, true, false, true},
      {27, 3, true, false, true},   {17, 4, false, false, false}, {18, 4, false, false, false},
      {600, 6, false, false, false}, {6, 0, false, true, false},  {3, 0, false, true, false},
      {12345, 0, false, false, false},
  };
  // An unknown code such as 12345 gets kind 0 and no X series, blank names or span.
  for (const auto& t : table) {
    const auto info = plot_file::type_info(t.type);
    EXPECT_EQ(info.kind_code, t.kind) << t.type;
    EXPECT_EQ(info.x_series, t.x) << t.type;
    EXPECT_EQ(info.blank_names, t.blank) << t.type;
    EXPECT_EQ(info.span, t.span) << t.type;
  }
  // The type-5 title is 57 characters with the number right-aligned in its last three; with 0 as
  // the number, type 9 gives "*" where 12 gave "Window size 12".
  const std::string ar = plot_file::second_title(5, 4);
  EXPECT_EQ(ar.size(), 57u);
  EXPECT_EQ(ar.substr(54), "  4");
  EXPECT_EQ(plot_file::second_title(9, 0), "*");
  EXPECT_EQ(plot_file::second_title(6, 0), "Order of lags");
  EXPECT_EQ(plot_file::second_title(27, 0), "*");
}

}  // namespace
