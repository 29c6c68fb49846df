// The host workspace's shape, sample text, name checks and re-layout.
#include "app/host_workspace.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using namespace zelvorin;

// Builds a quarterly shape (frequency code 4) whose start year is two digits within `century`,
// then lets derive_end fill the end fields, which every sample_text check below relies on.
DataShape quarterly(int year, int period, int century, int nobs) {
  DataShape s;
  s.frequency = 4;
  s.start_year = year;
  s.start_period = period;
  s.century_base = century;
  s.nobs = nobs;
  derive_end(s);
  return s;
}

TEST(HostWorkspace, EndOfSampleAndSampleText) {
  // 40 quarters from 85Q2 put the last one 39 quarters on, that is 9 years and 3 quarters, so the
  // sample runs to 95Q1 and the end stays in the 1900s.
  const DataShape q = quarterly(85, 2, 1900, 40);
  EXPECT_EQ(q.end_year, 95);
  EXPECT_EQ(q.end_period, 1);
  EXPECT_EQ(q.end_century, 1900);
  EXPECT_EQ(sample_text(q), "1985Q2 1995Q1");

  // The last of 8 quarters is 7 quarters after 98Q3, which is 2000Q2. The two-digit end year wraps
  // to 0 and end_century moves to 2000, which sample_text adds back.
  const DataShape across = quarterly(98, 3, 1900, 8);  // 1998Q3 .. 2000Q2
  EXPECT_EQ(across.end_year, 0);
  EXPECT_EQ(across.end_century, 2000);
  EXPECT_EQ(sample_text(across), "1998Q3 2000Q2");

  // Frequency code 5 is written with M. The last of 123 months is 122 months, or 10 years and 2
  // months, after 75M10, which is 85M12.
  DataShape monthly{.nobs = 123, .frequency = 5, .start_year = 75, .start_period = 10, .century_base = 1900};
  derive_end(monthly);
  EXPECT_EQ(sample_text(monthly), "1975M10 1985M12");

  DataShape annual{.nobs = 31, .frequency = 2, .start_year = 1960, .start_period = 1};
  derive_end(annual);
  EXPECT_EQ(annual.end_year, 1990);  // a full year never wraps into a century
  EXPECT_EQ(sample_text(annual), "1960 1990");

  // With no dates the sample is given as the observation numbers, 1 to nobs.
  DataShape undated{.nobs = 25, .frequency = 1};
  derive_end(undated);
  EXPECT_EQ(sample_text(undated), "1 25");

  // Three half-years from 99H2 cross the century: 99H2, then the first and second halves of 2000.
  DataShape half{.nobs = 3, .frequency = 3, .start_year = 99, .start_period = 2, .century_base = 1900};
  derive_end(half);
  EXPECT_EQ(sample_text(half), "1999H2 2000H2");
}

TEST(HostWorkspace, NameChecks) {
  EXPECT_EQ(ValidateVarName("gdp 95"), "");  // lower case is refused
  // An empty return means refused. An accepted name may come back changed, here with the space
  // dropped.
  EXPECT_EQ(ValidateVarName("GDP 95"), "GDP95");
  EXPECT_EQ(ValidateVarName("A.B"), "A.B");
  EXPECT_EQ(ValidateVarName("A-B"), "");
  EXPECT_EQ(ValidateVarName("Q"), "");   // a reserved word
  EXPECT_EQ(ValidateVarName("1X"), "");  // a digit first
  EXPECT_EQ(ValidateVarName("ABCDEFGHIJ"), "");  // longer than 9
  // Trailing spaces count as padding: "GDP " matches "GDP", but an extra letter does not.
  EXPECT_TRUE(SameNamePrefix("GDP", "GDP "));
  EXPECT_FALSE(SameNamePrefix("GDP", "GDPX"));
  EXPECT_TRUE(SameNamePrefix("GDP", "GDP"));

  // The name for variable n is checked only against names[0] to names[n-2]. With n = 1 no earlier
  // name exists, so LOG, SAMPLE, DOS and the empty name are refused on their own account.
  HostWorkspace ws;
  ws.names[0] = "INC";
  ws.names[1] = "CONS";
  EXPECT_FALSE(IsNewNameAllowed(ws, "INC", 3));
  EXPECT_TRUE(IsNewNameAllowed(ws, "INCOME", 3));
  EXPECT_TRUE(IsNewNameAllowed(ws, "CONS", 2));  // only variables before n count
  EXPECT_FALSE(IsNewNameAllowed(ws, "LOG", 1));
  EXPECT_FALSE(IsNewNameAllowed(ws, "SAMPLE", 1));
  EXPECT_FALSE(IsNewNameAllowed(ws, "DOS", 1));
  EXPECT_FALSE(IsNewNameAllowed(ws, "", 1));
}

TEST(HostWorkspace, AddFileHelperShiftsEachVariable) {
  HostWorkspace ws;
  ws.shape = quarterly(90, 1, 1900, 3);
  ws.shape.nvars = 2;
  // Data is stored variable by variable, nobs values each: 1, 2, 3 belong to the first variable
  // and 10, 20, 30 to the second.
  const double values[] = {1, 2, 3, 10, 20, 30};
  std::copy(std::begin(values), std::end(values), ws.data.begin());
  // Grows each variable to 5 observations with its values moved down by 1, so each variable's new
  // first and last rows are missing.
  AddFileHelper(ws, 5, 1);
  const double m = limits::kMissing;
  const std::vector<double> want = {m, 1, 2, 3, m, m, 10, 20, 30, m};
  EXPECT_EQ(std::vector<double>(ws.data.begin(), ws.data.begin() + 10), want);
  EXPECT_EQ(ws.shape.nobs, 5);
  // With an offset of 2, the 5 current rows would need 7, more than 4, so nothing changes.
  AddFileHelper(ws, 4, 2);  // would cut values off: refused
  EXPECT_EQ(ws.shape.nobs, 5);
}

TEST(HostWorkspace, TypedNumbersAreNeverReadAsAnotherNumber) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale french(QLocale::French, QLocale::France);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct Case {
    QLocale locale;
    QString typed;
    double read;  // -1: no number
  };
  const Case cases[] = {
      // A point is a decimal point in every locale, the locale's own mark as well.
      {german, "2.5", 2.5}, {french, "2.5", 2.5}, {english, "2.5", 2.5}, {QLocale::c(), "2.5", 2.5},
      {german, "2,5", 2.5}, {french, "  -2,5 ", -2.5}, {german, "1.234", 1.234},
      // Group separators only between groups of three digits before the decimal point.
      {german, "1.234,5", 1234.5}, {german, "12.345.678", 12345678}, {english, "1,234.5", 1234.5},
      {french, "1 234,5", 1234.5}, {french, QString("1") + QChar(0x202F) + "234,5", 1234.5},
      {german, "1.23,5", -1}, {german, "1.2345,5", -1}, {german, "1.234.5", -1}, {german, "1,234.5", -1},
      {english, "2,5", -1}, {english, "1,234,5", -1}, {french, "2 5", -1},
      // Signs, exponents and what is no number.
      {german, "+1,5E-3", 0.0015}, {english, "-1e3", -1000}, {german, ",5", 0.5}, {english, "5.", 5},
      {english, "abc", -1}, {english, "", -1}, {english, ".", -1}, {english, "1e", -1}, {english, "1e400", -1},
      {english, "inf", -1}, {english, "1-2", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed.toStdString());
    // TextToValue reads through the default locale, so each case sets it first. The -1.0 passed in
    // is what comes back when the text is no number.
    QLocale::setDefault(c.locale);
    EXPECT_EQ(TextToValue(c.typed, -1.0), c.read);
  }
  // Restores the C locale so that later tests do not parse with the last case's locale.
  QLocale::setDefault(QLocale::c());
}

}  // namespace
