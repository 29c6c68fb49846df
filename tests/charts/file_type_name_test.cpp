#include "charts/file_type_name.h"

#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/qt/scratch_dir.h"

namespace {

// A name typed without an extension takes the chosen type's in lower case, unless a file
// of that name and type is already there in another case; a typed extension, and a type
// without one, leave the name alone.
TEST(FileTypeName, TheChosenTypeNamesABareName) {
  zv_qt_test::ScratchDir dir;
  for (const char* existing : {"work1.zvd", "RES.out", "work2.tar"}) {
    QFile f(dir.filePath(existing));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const struct {
    const char* typed;
    const char* filter;
    const char* name;
  } cases[] = {
      {"work2", "CSV files (*.csv)", "work2.csv"},
      {"work2", "Results files (*.OUT *.out)", "work2.out"},
      {"fit", "Bitmap files (*.BMP)", "fit.bmp"},
      {"work1", "Zelvorin data files (*.ZVD *.zvd)", "work1.zvd"},  // the file there
      {"RES", "Results files (*.OUT *.out)", "RES.out"},
      {"res", "Results files (*.OUT *.out)", "res.out"},             // names differ in case: another file
      {"work2.txt", "CSV files (*.csv)", "work2.txt"},                // a typed extension is kept
      {"work2.OUT", "Results files (*.out)", "work2.OUT"},
      {"work2", "Other files (*.*)", "work2"},
      {"work2", "All files (*)", "work2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charts::name_for_file_type(dir.filePath(c.typed), c.filter), dir.filePath(c.name))
        << c.typed << " / " << c.filter;
  }
  EXPECT_EQ(charts::name_for_file_type("", "CSV files (*.csv)"), "");
  EXPECT_EQ(charts::with_extension(dir.filePath("run"), "MOD"), dir.filePath("run.mod"));
  EXPECT_EQ(charts::with_extension(dir.filePath("run.MOD"), "out"), dir.filePath("run.MOD"));
  EXPECT_EQ(charts::with_extension(dir.filePath("run"), ""), dir.filePath("run"));
  EXPECT_EQ(charts::filter_extension("PNG images (*.png)"), "png");
  EXPECT_EQ(charts::filter_extension("Other files (*.*)"), "");
}

}  // namespace
