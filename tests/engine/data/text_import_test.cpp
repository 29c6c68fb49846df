// Delimited text files as spreadsheets and other programs write them.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/text_import.h"
#include "tests/engine/data/import_files.h"
#include "tests/support/comma_locale.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/missing_value.h"

namespace qorv::data {
namespace {

using testing::corpus;
using testing::records_of;

using zv_test::M;

// Feeds delimited text, from corpus files or from records built in the test, to
// read_delimited_text. It checks the DataSet it returns, the dating it settles on, and the notice
// or refusal message. read_text turns a corpus name into records, expect_column checks one 1-based
// column against the expected values, and expect_dated checks the frequency, start, century, names
// and first row. The cases cover separators, quoting, texts for missing values, dates read day
// first or month first, the workspace limits, a comma-decimal locale, and a reference file
// compared cell by cell.
ImportResult read_text(const std::string& name) {
  return read_delimited_text(records_of(corpus("text/" + name)));
}

void expect_column(const DataSet& data, int j, const std::vector<double>& values) {
  // A row-count mismatch stops the check here, so the loop never reads past values; t and j are
  // 1-based while values is 0-based.
  ASSERT_EQ(data.nobs, static_cast<int>(values.size()));
  for (int t = 1; t <= data.nobs; ++t)
    EXPECT_EQ(data.at(t, j), values[static_cast<std::size_t>(t - 1)]) << "t=" << t << " j=" << j;
}

class TextImport : public qorv::testing::EngineTest {};

TEST_F(TextImport, EveryWayOfWritingTheSameTableGivesTheSameDataSet) {
  // Nine ways of writing one table: line ends, a byte-order mark, quoting, trailing columns, other
  // separators and other header forms.
  for (const char* name : {"clean.csv", "crlf_bom.csv", "quoted.csv", "trailing_columns.csv",
                           "semicolon.csv", "tab.txt", "blank.prn", "gretl_colon.csv",
                           "descriptions_row.csv"}) {
    SCOPED_TRACE(name);
    const ImportResult r = read_text(name);
    ASSERT_TRUE(r.ok) << r.message.text;
    const DataSet& d = r.data;
    EXPECT_EQ(d.names, (std::vector<std::string>{"X", "Y"}));
    // Only X carries a description; Y's is empty.
    EXPECT_EQ(d.descs, (std::vector<std::string>{"Output", ""}));
    // A two-digit start year 90 with century 1900 and start period 1 dates the table from 1990Q1.
    EXPECT_EQ(d.frequency, 4);
    EXPECT_EQ(d.periods_per_year, 4);
    EXPECT_EQ(d.start_year, 90);
    EXPECT_EQ(d.century, 1900);
    EXPECT_EQ(d.start_period, 1);
    // Every value is exact in binary, so EXPECT_EQ on doubles can hold.
    expect_column(d, 1, {1.5, 2.25, -3, 400, 0.125});
    expect_column(d, 2, {10, 20, 30, 40, 50});
    // The plain imported notice, with no note appended.
    EXPECT_EQ(r.message.text, text_messages::kImported);
  }
}

TEST_F(TextImport, QuotedDescriptionsKeepCommasAndQuotes) {
  const ImportResult r = read_text("quoted_descriptions.csv");
  ASSERT_TRUE(r.ok) << r.message.text;
  EXPECT_EQ(r.data.names, (std::vector<std::string>{"X", "Y"}));
  // A comma inside a quoted field stays in the text, and doubled quotes inside it become single
  // quotes.
  EXPECT_EQ(r.data.descs[0], "Output, real \"chained\"");
  EXPECT_EQ(r.data.frequency, 2);
  EXPECT_EQ(r.data.start_year, 1990);
  // Here the four-digit year is kept whole with century 0, unlike the two-digit year plus century
  // of the quarterly table above.
  EXPECT_EQ(r.data.century, 0);
  EXPECT_EQ(r.data.start_period, 1);
}

TEST_F(TextImport, MissingMarkersAndNumberForms) {
  const ImportResult r = read_text("missing.csv");
  ASSERT_TRUE(r.ok) << r.message.text;
  EXPECT_EQ(r.data.frequency, 2);
  EXPECT_EQ(r.data.start_year, 1990);
  expect_column(r.data, 1, {12, M, M, 7, M});
  expect_column(r.data, 2, {12, M, M, -5, 3});
}

TEST_F(TextImport, LinesLongerThanAnyBufferAndLongDescriptions) {
  const ImportResult r = read_text("long_line.csv");
  ASSERT_TRUE(r.ok) << r.message.text;
  // A line of 120 variables is read whole; the long description is kept to its first 80
  // characters.
  ASSERT_EQ(r.data.nvars(), 120);
  EXPECT_EQ(r.data.names[119], "V120");
  EXPECT_EQ(r.data.descs[0],
            "description of variable 1 description of variable 1 description of variable 1 de");
  EXPECT_EQ(r.data.start_year, 2001);
  // The cell of row 3 in the last column reads back whole, so nothing was lost along the long
  // line.
  EXPECT_EQ(r.data.at(3, 120), 2003120.0);
}

struct Dated {
  // The file field doubles as the label of cases built in the test.
  const char* file;  ///< the file read, or what the case shows
  int frequency, periods, start_year, start_period, century;
  std::vector<std::string> names;
  std::vector<double> first_row;
};

void expect_dated(const ImportResult& r, const Dated& c) {
  // A refusal stops the check before any field of the data is read.
  ASSERT_TRUE(r.ok) << r.message.text;
  EXPECT_EQ(r.data.frequency, c.frequency);
  EXPECT_EQ(r.data.periods_per_year, c.periods);
  EXPECT_EQ(r.data.start_year, c.start_year);
  EXPECT_EQ(r.data.start_period, c.start_period);
  EXPECT_EQ(r.data.century, c.century);
  EXPECT_EQ(r.data.names, c.names);
  // first_row must hold one value for each variable read, date columns added in front included.
  for (int j = 1; j <= r.data.nvars(); ++j)
    EXPECT_EQ(r.data.at(1, j), c.first_row[static_cast<std::size_t>(j - 1)]) << j;
}

TEST_F(TextImport, DatesSettleTheFrequencyAndStart) {
  // Undated results have frequency 1, start 1 and century 0; monthly ones have frequency 5 with 12
  // periods per year.
  const Dated cases[] = {
      // Days two weeks apart vary by more than 3: undated, with the date in front.
      {"daily.csv", 1, 1, 1, 1, 0, {"DAY", "MONTH", "YEAR", "V"}, {2, 1, 1995, 1}},
      {"month_end.csv", 5, 12, 95, 1, 1900, {"V"}, {1}},
      {"quarter_days.csv", 4, 4, 95, 2, 1900, {"V"}, {1}},
      {"yyyymm_quarters.csv", 4, 4, 95, 1, 1900, {"V"}, {1}},
      {"monthly.csv", 5, 12, 99, 11, 1900, {"V"}, {1}},
      {"undated.csv", 1, 1, 1, 1, 0, {"V"}, {7}},
      // Month ends written month first: December 1994 and January 1995.
      {"us_dates.csv", 5, 12, 94, 12, 1900, {"V"}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    expect_dated(read_text(c.file), c);
  }
}

TEST_F(TextImport, RefusalsNameTheLineAndTheProblem) {
  const std::pair<const char*, const char*> cases[] = {
      {"missing_quote.csv", "Double quote missing! Data not read. Line 3."},
      {"blank_name.csv", "A blank name encountered! Data not read. Line 1, column 3."},
      {"blank_marker.csv", "A blank name encountered! Data not read. Line 1, column 3."},
      {"duplicate.csv", "X is either not a valid name or is a duplicate name! Line 1, column 3."},
      {"reserved.csv", "LOG is either not a valid name or is a duplicate name! Line 1, column 2."},
      {"backwards.csv", " Error in reading the file! Line 3, column 1: the date \"1995Q1\" does "
                        "not follow \"1995Q2\"."},
      {"gap.csv", " Error in reading the file! Line 4, column 1: the date \"1993\" does not "
                  "follow \"1991\"."},
      {"mixed_dates.csv", " Error in reading the file! Line 3, column 1: the date \"1990\" is "
                          "not written like the first date \"1990Q1\"."},
      {"daily_backwards.csv", " Error in reading the file! Line 3, column 1: the dates run "
                              "backwards at \"6/1/1995\"."},
      {"day_column.csv", "DAY is either not a valid name or is a duplicate name! Line 1, "
                         "column 2."},
      {"extra_values.csv", " Error in reading the file! Line 3, column 3: the row has more "
                           "values than there are names."},
      {"not_a_date.csv", " Error in reading the file! Line 4, column 1: \"Total\" is not a date "
                         "or an observation number; the first column must hold the dates (e.g. "
                         "1990, 70Q1, 76M12, 30/7/83) or the observation numbers, or the numbers "
                         "of a variable named in the first row."},
      {"title_row.csv", " Error in reading the file! Line 1: \"Gross domestic product, quarterly\" "
                        "is a title; the first row must hold the names of the variables: delete "
                        "the rows above the names."},
      {"long_names_clash.csv", " Error in reading the file! Line 1, column 3: the names "
                               "\"gdp_growth_real\" (column 2) and \"gdp_growth_nominal\" are "
                               "both GDP_GROWT once cut to 9 characters, the longest a name may "
                               "be; rename one of them."},
      {"no_rows.csv", " Error in reading the file! The file holds no rows of data."},
      {"empty.csv", "Unable to read the file! Check that it is not in use by another "
                    "application."},
      {"utf16.txt", " Error in reading the file! Line 1: the file is UTF-16 (Unicode) text; "
                    "save it as CSV or as plain text and read it again."},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    const ImportResult r = read_text(file);
    // Each refusal must also give its exact message, naming the line and, where there is one, the
    // column.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.text, message);
  }
}

// Spreadsheets often write dates month/day/year. Three numeric fields are read day first
// where that reading fits; the column is read month first when only that order gives real
// dates, or only that order gives dates that follow one another at a frequency.
TEST_F(TextImport, DatesWrittenMonthFirstAreReadWhenOnlyThatOrderFits) {
  // The file field of each Dated holds the case's label.
  const std::pair<std::vector<std::string>, Dated> cases[] = {
      {{"1/31/2000", "2/29/2000", "3/31/2000"}, {"month ends, month first", 5, 12, 0, 1, 2000, {"V"}, {1}}},
      {{"31/1/2000", "29/2/2000", "31/3/2000"}, {"month ends, day first", 5, 12, 0, 1, 2000, {"V"}, {1}}},
      // Day first these are 11 and 12 January 1999 and 1 and 2 January 2000: no frequency.
      {{"11/1/1999", "12/1/1999", "1/1/2000", "2/1/2000"},
       {"month starts, month first", 5, 12, 99, 11, 1900, {"V"}, {1}}},
      // Month first these are 11 and 12 January 1999 and 1 January 2000: day first holds.
      {{"1/11/1999", "1/12/1999", "1/1/2000"}, {"month starts, day first", 5, 12, 99, 11, 1900, {"V"}, {1}}},
      {{"1/1/2000", "4/1/2000", "7/1/2000", "10/1/2000"},
       {"quarter starts, month first", 4, 4, 0, 1, 2000, {"V"}, {1}}},
      {{"1/1/2000", "1/4/2000", "1/7/2000", "1/10/2000"},
       {"quarter starts, day first", 4, 4, 0, 1, 2000, {"V"}, {1}}},
      {{"01/31/1995", "2-28-1995", "3:31:1995", "4/30-1995"}, {"mixed separators", 5, 12, 95, 1, 1900, {"V"}, {1}}},
      {{"12/31/99", "1/31/00"}, {"two-digit years", 5, 12, 99, 12, 1900, {"V"}, {1}}},
      // Days 10 to 14 of January: October to December 2000 day first, then "1/13/2000" is
      // no date that way.
      {{"1/10/2000", "1/11/2000", "1/12/2000", "1/13/2000", "1/14/2000"},
       {"days, month first", 1, 1, 1, 1, 0, {"DAY", "MONTH", "YEAR", "V"}, {10, 1, 2000, 1}}},
  };
  for (const auto& [dates, expected] : cases) {
    SCOPED_TRACE(expected.file);
    std::vector<std::string> records = {"date,V"};
    // Each date gets the value of its position, so the last cell equals the number of dates.
    for (std::size_t i = 0; i < dates.size(); ++i) records.push_back(dates[i] + "," + std::to_string(i + 1));
    const ImportResult r = read_delimited_text(records);
    ASSERT_TRUE(r.ok) << r.message.text;
    expect_dated(r, expected);
    // The last cell equal to the count shows that every date row was read, none dropped or merged.
    EXPECT_EQ(r.data.at(r.data.nobs, r.data.nvars()), static_cast<double>(dates.size()));
  }

  // Columns that fit neither order are refused at the first line that is no date day first.
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"12/31/1994", "31/1/1995"}, "Line 2, column 1: \"12/31/1994\" is not a date"},
      {{"1/31/2000", "13/13/2000"}, "Line 3, column 1: \"13/13/2000\" is not a date"},
      // Month first these skip February.
      {{"1/31/2000", "3/31/2000"}, "Line 2, column 1: \"1/31/2000\" is not a date"},
  };
  for (const auto& [dates, message] : refused) {
    SCOPED_TRACE(message);
    std::vector<std::string> records = {"date,V"};
    for (const std::string& date : dates) records.push_back(date + ",1");
    const ImportResult r = read_delimited_text(records);
    EXPECT_FALSE(r.ok);
    // Every refusal shares the same prefix and closing advice around the cell it names.
    EXPECT_EQ(r.message.text, " Error in reading the file! " + std::string(message) +
                                  " or an observation number; the first column must hold the "
                                  "dates (e.g. 1990, 70Q1, 76M12, 30/7/83) or the observation "
                                  "numbers, or the numbers of a variable named in the first row.");
  }
}

// The same undated table as pandas, R and gretl write it by default (peers/make_peer_files.sh):
// with a row index from 0 or 1, or without an observation column; missing values written
// empty, NA or as infinities. Every value equals its text and no missing value becomes
// a number.
TEST_F(TextImport, PeerFilesOfAnUndatedTableGiveTheTable) {
  const std::string no_dates =
      " The first column holds no dates or observation numbers: the data are read as "
      "undated, with GDP as the first variable.";
  const std::string two_missing = " 2 cells were read as missing values.";
  // The notes follow kImported in a fixed order: the undated notice first, then the count of
  // missing cells.
  const std::pair<const char*, std::string> cases[] = {
      {"pandas_default.csv", two_missing},
      {"pandas_no_index.csv", no_dates + two_missing},
      {"pandas_infinities.csv", no_dates + two_missing},
      {"r_default.csv", two_missing},
      {"r_infinities.csv", no_dates + two_missing},
      {"gretl_undated.csv", no_dates + two_missing},
  };
  for (const auto& [file, notes] : cases) {
    SCOPED_TRACE(file);
    const ImportResult r = read_text(std::string("peers/") + file);
    // Every peer file reads as the same undated table with two variables, whatever its index
    // column.
    expect_dated(r, {file, 1, 1, 1, 1, 0, {"GDP", "CPI"}, {1000.5, 1.5}});
    expect_column(r.data, 1, {1000.5, -2.25, M, 1e-10, 12345678.9});
    expect_column(r.data, 2, {1.5, M, 3, -4, 5});
    EXPECT_EQ(r.message.text, std::string(text_messages::kImported) + notes);
  }
}

// Statistical offices write "..", "-", "n/a" or ":" for a missing value, other programs
// "NaN", "inf" and their kin; CR-only line ends come from old spreadsheets.
TEST_F(TextImport, MissingValueTextsAndCarriageReturnLineEnds) {
  const ImportResult texts = read_text("missing_texts.csv");
  ASSERT_TRUE(texts.ok) << texts.message.text;
  EXPECT_EQ(texts.data.start_year, 2001);
  // Two missing in the first column and three in each of the other three make the 11 counted in
  // the notice.
  expect_column(texts.data, 1, {M, 1.5, M, -1});
  expect_column(texts.data, 2, {M, M, M, 0});
  expect_column(texts.data, 3, {M, M, M, 1e-10});
  expect_column(texts.data, 4, {M, M, M, 12345678.9});
  EXPECT_EQ(texts.message.text,
            std::string(text_messages::kImported) + " 11 cells were read as missing values.");

  const ImportResult cr = read_text("cr_only.csv");
  // A two-digit year 20 with century 2000 dates this file from 2020Q1.
  expect_dated(cr, {"cr_only.csv", 4, 4, 20, 1, 2000, {"GDP", "CPI"}, {1000.5, 1.5}});
  expect_column(cr.data, 1, {1000.5, -2.25, 1e-10});
  expect_column(cr.data, 2, {1.5, M, 3});
  EXPECT_EQ(cr.message.text,
            std::string(text_messages::kImported) + " 1 cell was read as a missing value.");
}

TEST_F(TextImport, NoticeSaysWhatTheReadingChose) {
  // Five January days written day first read as month starts too; month first is taken.
  const ImportResult days = read_text("day_first_short.csv");
  expect_dated(days, {"day_first_short.csv", 5, 12, 95, 2, 1900, {"V"}, {1}});
  EXPECT_EQ(days.message.text,
            std::string(text_messages::kImported) +
                " The dates of the first column read both as day/month/year and as "
                "month/day/year; they were read as month/day/year: \"2/1/1995\" is 1 February "
                "1995.");

  const ImportResult cut = read_delimited_text(
      {"obs,gdp_growth_rate,cpi_index_2015,r,unemployment,investment", "1,1,2,3,4,5"});
  ASSERT_TRUE(cut.ok) << cut.message.text;
  EXPECT_EQ(cut.data.names,
            (std::vector<std::string>{"GDP_GROWT", "CPI_INDEX", "R", "UNEMPLOYM", "INVESTMEN"}));
  // The notice names the first three cut names and counts the rest, here investment, as "1 more".
  EXPECT_EQ(cut.message.text,
            std::string(text_messages::kImported) +
                " Names are cut to 9 characters: gdp_growth_rate is read as GDP_GROWT, "
                "cpi_index_2015 is read as CPI_INDEX, unemployment is read as UNEMPLOYM and 1 "
                "more.");

  // A name that is the same as another only once cut; a first column of numbers that are
  // dates stays the dates.
  EXPECT_EQ(read_delimited_text({"obs,GDP_GROWT,gdp_growth", "1,1,2"}).message.text,
            " Error in reading the file! Line 1, column 3: the names \"GDP_GROWT\" (column 2) and "
            "\"gdp_growth\" are both GDP_GROWT once cut to 9 characters, the longest a name may "
            "be; rename one of them.");
  // A first column of consecutive years is read as dates, giving frequency 2, not as a variable.
  EXPECT_EQ(read_delimited_text({"year,X", "1990,1", "1991,2"}).data.frequency, 2);
  // A single column with no date column is read as data, numbered by observation.
  const ImportResult only = read_delimited_text({"X", "7", "8"});
  ASSERT_TRUE(only.ok) << only.message.text;
  EXPECT_EQ(only.data.names, std::vector<std::string>{"X"});
  expect_column(only.data, 1, {7, 8});
}

TEST_F(TextImport, RefusesMoreThanTheWorkspaceHolds) {
  std::string names = "obs";
  // 201 variables exceed the 200 allowed.
  for (int k = 1; k <= 201; ++k) names += ",V" + std::to_string(k);
  EXPECT_EQ(read_delimited_text({names, "1,1"}).message.text,
            " Too many variables! A maximum number of 200 variables is allowed! Line 1.");

  std::vector<std::string> rows = {"obs,X"};
  for (int t = 1; t <= 3101; ++t) rows.push_back(std::to_string(t) + ",1");
  EXPECT_EQ(read_delimited_text(rows).message.text, " Too many observations/variables! Line 3102.");
  rows.pop_back();
  EXPECT_TRUE(read_delimited_text(rows).ok);

  // 200 variables leave room for 620 observations.
  std::vector<std::string> wide = {names.substr(0, names.find(",V201"))};
  for (int t = 1; t <= 621; ++t) wide.push_back(std::to_string(t) + std::string(200, ','));
  EXPECT_EQ(read_delimited_text(wide).message.text, " Too many observations/variables! Line 622.");
}

TEST_F(TextImport, NumbersReadTheSameUnderACommaDecimalLocale) {
  ImportResult r;
  {
    // The comma-decimal locale is in force only inside this block, around the reading alone.
    ZV_ENTER_COMMA_DECIMAL_LOCALE(comma);
    // The exponent form -0.25e1 must read as -2.5, with a point as the decimal mark despite the
    // locale.
    r = read_delimited_text({"obs,X", "1,1.5", "2,-0.25e1"});
  }
  ASSERT_TRUE(r.ok);
  expect_column(r.data, 1, {1.5, -2.5});
}

TEST_F(TextImport, ReadsTheMacroReferenceDataWithItsQuarterlyDates) {
  // ZV_REFERENCE_DIR points at reference data kept outside the test corpus.
  const std::string path = std::string(ZV_REFERENCE_DIR) + "/ols-macro/data.csv";
  const ImportResult r = read_delimited_text(records_of(path));
  ASSERT_TRUE(r.ok) << r.message.text;
  const DataSet& d = r.data;

  // The file read on its own: a header, then date and plain decimal numbers per line.
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "obs,INPT,LC,LY,INFL,R");
  EXPECT_EQ(d.names, (std::vector<std::string>{"INPT", "LC", "LY", "INFL", "R"}));
  int t = 0;
  while (std::getline(in, line)) {
    ++t;
    std::stringstream fields(line);
    std::string cell;
    std::getline(fields, cell, ',');
    if (t == 1) {
      EXPECT_EQ(cell, "1960Q1");
    }
    for (int j = 1; j <= 5; ++j) {
      std::getline(fields, cell, ',');
      double expected = 0.0;
      // std::from_chars does not depend on the locale and gives the nearest double, so exact
      // equality with the import is expected.
      std::from_chars(cell.data(), cell.data() + cell.size(), expected);
      // ASSERT stops at the first mismatch rather than reporting every later cell.
      ASSERT_EQ(d.at(t, j), expected) << "t=" << t << " j=" << j;
    }
  }
  // The number of data lines read must equal the observations imported.
  EXPECT_EQ(d.nobs, t);
  EXPECT_EQ(d.frequency, 4);
  EXPECT_EQ(d.periods_per_year, 4);
  // 1960Q1 is stored as start year 60 with century 1900.
  EXPECT_EQ(d.start_year, 60);
  EXPECT_EQ(d.start_period, 1);
  EXPECT_EQ(d.century, 1900);
}

}  // namespace
}  // namespace qorv::data
