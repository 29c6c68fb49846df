// Files laid out as statistical offices, central banks, spreadsheets, R, pandas and gretl
// write them: every cell read as the file holds it, or a refusal that says what the file
// holds and what to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/text_import.h"
#include "tests/engine/data/import_files.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scratch_folder.h"

namespace qorv::data {
namespace {

using zv_test::M;

/// What a file should read as: its variables, each with every value the file holds.
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<double>> columns;
};

void expect_table(const ImportResult& r, const Table& t) {
  ASSERT_TRUE(r.ok) << r.message.text;
  ASSERT_EQ(r.data.names, t.names);
  for (std::size_t j = 0; j < t.columns.size(); ++j) {
    ASSERT_EQ(r.data.nobs, static_cast<int>(t.columns[j].size()));
    for (int i = 0; i < r.data.nobs; ++i)
      EXPECT_EQ(r.data.at(i + 1, static_cast<int>(j) + 1), t.columns[j][static_cast<std::size_t>(i)])
          << t.names[j] << " row " << i + 1;
  }
}

/// The frequency code, periods per year, century, start year and start period of `r`.
std::vector<int> dating_of(const ImportResult& r) {
  return {r.data.frequency, r.data.periods_per_year, r.data.century, r.data.start_year, r.data.start_period};
}

std::string imported(const std::string& notes) { return std::string(text_messages::kImported) + notes; }

std::string refused(const std::string& detail) { return " Error in reading the file! " + detail; }

class TextLayouts : public qorv::testing::EngineTest {};

// A named first column of integers that do not count the observations (1, 2, 3, ... or
// 0, 1, 2, ...) and are no run of dates is the first variable, as R, pandas and gretl read
// it; four-digit integers too. An empty heading keeps R's row names after a subset as
// observation numbers, with a word.
TEST_F(TextLayouts, FirstColumnOfIntegersThatCountNothingIsAVariable) {
  const auto first_variable = [](const std::string& name) {
    return imported(" The first column holds no dates or observation numbers: the data are read as undated, with " +
                    name + " as the first variable.");
  };
  struct Case {
    std::vector<std::string> file;
    Table table;
    std::string notice;
  };
  const Case cases[] = {
      {{"age,wage,educ", "23,12.5,12", "45,20.25,16", "31,15,14", "60,18.75,10"},
       {{"AGE", "WAGE", "EDUC"}, {{23, 45, 31, 60}, {12.5, 20.25, 15, 18.75}, {12, 16, 14, 10}}},
       first_variable("AGE")},
      {{"children,income", "0,1500", "2,2200", "1,1800", "3,2500"},
       {{"CHILDREN", "INCOME"}, {{0, 2, 1, 3}, {1500, 2200, 1800, 2500}}},
       first_variable("CHILDREN")},
      {{"id,score", "3,0.5", "7,0.25", "12,1"}, {{"ID", "SCORE"}, {{3, 7, 12}, {0.5, 0.25, 1}}}, first_variable("ID")},
      {{"n,x", "1,5", "1,6", "2,7"}, {{"N", "X"}, {{1, 1, 2}, {5, 6, 7}}}, first_variable("N")},
      {{"income,age", "1500,23", "2200,45", "1800,31"},
       {{"INCOME", "AGE"}, {{1500, 2200, 1800}, {23, 45, 31}}},
       first_variable("INCOME")},
      // An index that counts stays the observation numbers, from 0 or from 1.
      {{"n,x", "1,5", "2,6", "3,7"}, {{"X"}, {{5, 6, 7}}}, imported("")},
      {{"index,x", "0,5", "1,6", "2,7"}, {{"X"}, {{5, 6, 7}}}, imported("")},
      // pandas' index after rows were dropped: no heading, so the numbers name the rows.
      {{",gdp,cpi", "0,1000.5,1.5", "1,-2.25,2", "3,7,3"},
       {{"GDP", "CPI"}, {{1000.5, -2.25, 7}, {1.5, 2, 3}}},
       imported(" The first column has no heading and its numbers 0, 1, 3 do not count the observations: "
                "they are read as row names, and the data as undated.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.front());
    const ImportResult r = read_delimited_text(c.file);
    expect_table(r, c.table);
    EXPECT_EQ(dating_of(r), (std::vector<int>{1, 1, 0, 1, 1}));
    EXPECT_EQ(r.message.text, c.notice);
  }
  // Years with a gap under a date's heading stay refused, naming both.
  EXPECT_EQ(read_delimited_text({"year,x", "1990,1", "1992,2"}).message.text,
            refused("Line 3, column 1: the date \"1992\" does not follow \"1990\"."));
  // The first problem by line is the one named: a first field nothing reads, above a value.
  EXPECT_EQ(read_delimited_text({"obs,x", "Total,1", "1991,abc"}).message.text,
            refused("Line 2, column 1: \"Total\" is not a date or an observation number; the first column "
                    "must hold the dates (e.g. 1990, 70Q1, 76M12, 30/7/83) or the observation numbers, or the "
                    "numbers of a variable named in the first row."));
}

// Months written by name are months however few; numbered months that reach no month
// above 4 read as halves or quarters, as they always did, and the notice says so.
TEST_F(TextLayouts, MonthsAreReadAsMonthsOrTheNoticeSaysOtherwise) {
  const std::string quarters =
      " The dates of the first column number no month above 3, so they were read as quarters: \"%\" is "
      "the first quarter of 2001. Write the months by name (Jan-2001) to read them as months.";
  const auto with = [](std::string text, const std::string& first) {
    return text.replace(text.find('%'), 1, first);
  };
  struct Case {
    std::vector<std::string> dates;
    std::vector<int> dating;  ///< frequency, periods, century, start year, start period
    std::string notice;
  };
  const Case cases[] = {
      {{"2001-01", "2001-02", "2001-03"}, {4, 4, 2000, 1, 1}, with(quarters, "2001-01")},
      {{"200101", "200102", "200103"}, {4, 4, 2000, 1, 1}, with(quarters, "200101")},
      {{"Jan-01", "Feb-01", "Mar-01"}, {5, 12, 2000, 1, 1}, ""},
      {{"2001-01", "2001-02"}, {3, 2, 2000, 1, 1},
       " The dates of the first column number no month above 2, so they were read as halves: \"2001-01\" "
       "is the first half of 2001. Write the months by name (Jan-2001) to read them as months."},
      {{"Jan-2001", "Feb-2001"}, {5, 12, 2000, 1, 1}, ""},
      // A span that reaches month 5 reads as months without a word.
      {{"2001-01", "2001-02", "2001-03", "2001-04", "2001-05"}, {5, 12, 2000, 1, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates.front() + " x" + std::to_string(c.dates.size()));
    std::vector<std::string> file = {"date,v"};
    std::vector<double> v;
    for (std::size_t i = 0; i < c.dates.size(); ++i) {
      file.push_back(c.dates[i] + "," + std::to_string(i + 1));
      v.push_back(static_cast<double>(i + 1));
    }
    const ImportResult r = read_delimited_text(file);
    expect_table(r, {{"V"}, {v}});
    EXPECT_EQ(dating_of(r), c.dating);
    EXPECT_EQ(r.message.text, imported(c.notice));
  }
}

// Short runs of days written with the month first read as month starts day first; the
// notice says which reading was taken whenever both were possible.
TEST_F(TextLayouts, NoticeSaysWhichDayOrderWasTaken) {
  const ImportResult r = read_delimited_text({"date,close", "01/02/2001,10.5", "01/03/2001,11", "01/04/2001,10.75"});
  expect_table(r, {{"CLOSE"}, {{10.5, 11, 10.75}}});
  EXPECT_EQ(dating_of(r), (std::vector<int>{5, 12, 2000, 1, 2}));
  EXPECT_EQ(r.message.text,
            imported(" The dates of the first column read both as day/month/year and as month/day/year; they "
                     "were read as day/month/year: \"01/02/2001\" is 1 February 2001."));
}

TEST_F(TextLayouts, RepeatedDaysAreRefusedNamingBoth) {
  EXPECT_EQ(read_delimited_text({"date,close", "2001-01-02,10.5", "2001-01-03,11", "2001-01-03,10.75"}).message.text,
            refused("Line 4, column 1: the date \"2001-01-03\" does not follow \"2001-01-03\"."));
}

// Rows of titles above the names, of the shapes offices and banks write, are named as
// titles whatever their delimiter.
TEST_F(TextLayouts, TitleRowsAboveTheNamesAreNamedAsTitles) {
  const std::string delete_them =
      " is a title; the first row must hold the names of the variables: delete the rows above the names.";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"Quarterly data from the bank", "obs,A,B", "2001Q1,1,2", "2001Q2,3,4"},
       "Line 1: \"Quarterly data from the bank\"" + delete_them},
      // A central bank's export: a source line, the series key and its title, then the
      // collection and the unit above the values.
      {{"Data Source in SDW: null", ",\"ICP.M.U2.N.000000.4.ANR\"",
        ",\"HICP - Overall index, Euro area (changing composition), Monthly\"",
        "\"Collection:\",\"Average of observations through period (A)\"", "\"Period\\Unit:\",\"[Percentage change ]\"",
        "\"2001Jan\",\"2.2\"", "\"2001Feb\",\"2.1\""},
       "Line 1: \"Data Source in SDW: null\"" + delete_them},
      {{"Long-term interest rates, monthly", "Retrieved on,2024-03-05", "",
        "Series key,IRS.M.DE.L.L40,IRS.M.FR.L.L40", "2001-01,4.80,5.02", "2001-02,4.75,4.98"},
       "Line 1: \"Long-term interest rates, monthly\"" + delete_them},
      // A development bank's wide table: four lines of metadata, then countries by year.
      {{"\"Data Source\",\"World Development Indicators\",", "",
        "\"Last Updated Date\",\"2024-06-28\",", "",
        "\"Country Name\",\"Country Code\",\"Indicator Name\",\"Indicator Code\",\"1960\",\"1961\",",
        "\"Aruba\",\"ABW\",\"GDP (current US$)\",\"NY.GDP.MKTP.CD\",\"\",\"\",",
        "\"Germany\",\"DEU\",\"GDP (current US$)\",\"NY.GDP.MKTP.CD\",\"72100000000\",\"78900000000\","},
       "Line 1: \"\"Data Source\",\"World Development Indicat...\"" + delete_them},
  };
  for (const auto& [file, detail] : cases) {
    SCOPED_TRACE(file.front());
    EXPECT_EQ(read_delimited_text(file).message.text, refused(detail));
  }
}

// A German spreadsheet's CSV (semicolons, decimal commas, day.month.year) reads as
// written; where a number's comma or point cannot be read for sure, the refusal says what
// the file holds and what to change.
TEST_F(TextLayouts, SpreadsheetNumbersReadOrRefusedWithAReason) {
  const ImportResult german = read_delimited_text(
      {"Datum;Umsatz;Preis", "01.01.2001;1000,5;2,25", "01.02.2001;1100,25;-2,5", "01.03.2001;980;"});
  expect_table(german, {{"UMSATZ", "PREIS"}, {{1000.5, 1100.25, 980}, {2.25, -2.5, M}}});
  EXPECT_EQ(dating_of(german), (std::vector<int>{5, 12, 2000, 1, 1}));
  const ImportResult semicolons = read_delimited_text(testing::records_of(testing::corpus("text/bad_number.csv")));
  expect_table(semicolons, {{"X", "Y"}, {{1, 1.5}, {2, 2}}});

  const ImportResult null_price = read_delimited_text({"date,close", "2001-01-02,10.5", "2001-01-03,null", "2001-01-04,11"});
  expect_table(null_price, {{"CLOSE"}, {{10.5, M, 11}}});
  EXPECT_EQ(null_price.message.text, imported(" 1 cell was read as a missing value."));

  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"obs,gdp", "2001,\"1,234.5\""},
       refused("Line 2, column 2: \"1,234.5\" is not a number: it holds a thousands separator; save the "
               "numbers without thousands separators.")},
      {{"obs;gdp", "2001;1.234,5"},
       refused("Line 2, column 2: \"1.234,5\" is not a number: it holds a thousands separator; save the "
               "numbers without thousands separators.")},
      {{"obs,gdp", "2001,\"1000,5\""},
       refused("Line 2, column 2: \"1000,5\" is not a number: it is written with a decimal comma; save the "
               "numbers with a decimal point, or the file with semicolons between the fields.")},
      // A point and a comma as decimal marks in one semicolon file: neither is sure.
      {{"obs;gdp;cpi", "2001;1000,5;1.5"},
       refused("Line 2, column 2: \"1000,5\" is not a number: it is written with a decimal comma; save the "
               "numbers with a decimal point, or the file with semicolons between the fields.")},
      {{"obs,\"GDP, real\",cpi", "2001,1,2"},
       refused("Line 1, column 2: \"GDP, real\" is no valid name: a name holds only letters, digits, _ and "
               "., a letter or _ first; write the name, then a blank and its description.")},
      {{"obs,\"GDP", "(real)\",cpi", "2001,1,2"},
       "Double quote missing! Data not read. Line 1: a quoted field runs on to line 2; remove the line "
       "breaks inside quoted fields."},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file.back());
    EXPECT_EQ(read_delimited_text(file).message.text, message);
  }
}

// R's write.table gives the row names no heading: with tabs as with blanks, the first
// column is the row names.
TEST_F(TextLayouts, NamesRowOneFieldShortReadsAlikeWithTabsAndBlanks) {
  for (const char delimiter : {'\t', ' '}) {
    SCOPED_TRACE(delimiter == '\t' ? "tabs" : "blanks");
    std::vector<std::string> file = {"\"gdp\" \"cpi\"", "\"1\" 1000.5 1.5", "\"2\" -2.25 NA", "\"3\" NA 3"};
    for (std::string& line : file) std::replace(line.begin(), line.end(), ' ', delimiter);
    const ImportResult r = read_delimited_text(file);
    expect_table(r, {{"GDP", "CPI"}, {{1000.5, -2.25, M}, {1.5, M, 3}}});
    EXPECT_EQ(dating_of(r), (std::vector<int>{1, 1, 0, 1, 1}));
  }
}

// Unicode text of 16 or 32 bits, with or without a byte-order mark, behind a UTF-8 one.
TEST_F(TextLayouts, WideUnicodeTextIsNamedForWhatItIs) {
  const zv_test::ScratchFolder folder("text-layouts");
  const std::string text = "obs,X\r\n1990,1\r\n1991,2\r\n";
  const auto widened = [&text](int width, bool big_endian) {
    std::string out;
    for (const char c : text) {
      std::string unit(static_cast<std::size_t>(width), '\0');
      unit[big_endian ? unit.size() - 1 : 0] = c;
      out += unit;
    }
    return out;
  };
  const std::string utf16 = "the file is UTF-16 (Unicode) text; save it as CSV or as plain text and read it again.";
  const std::string utf32 = "the file is UTF-32 (Unicode) text; save it as CSV or as plain text and read it again.";
  const std::pair<std::string, std::string> cases[] = {
      {"\xEF\xBB\xBF" + widened(2, false), utf16},
      {"\xEF\xBB\xBF\xFF\xFE" + widened(2, false), utf16},
      {"\xFE\xFF" + widened(2, true), utf16},
      {std::string("\xFF\xFE\0\0", 4) + widened(4, false), utf32},
      {std::string("\0\0\xFE\xFF", 4) + widened(4, true), utf32},
  };
  for (const auto& [bytes, detail] : cases) {
    SCOPED_TRACE(detail.substr(12, 6) + " " + std::to_string(bytes.size()));
    const std::string path = folder / "wide.csv";
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(read_delimited_text(testing::records_of(path)).message.text, refused("Line 1: " + detail));
  }
}

}  // namespace
}  // namespace qorv::data
