// The kind of a data file by its extension, as Open, Save As, a drop and the headless
// runner look it up.
#include "shared/data_file_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace data_files;

TEST(DataFileKinds, ExtensionsInAnyCaseWithOrWithoutTheDot) {
  struct Case {
    const char* extension;
    DataInputKind input;
    SaveFormat save;
  };
  const Case cases[] = {
      {".zvd", kInputZvd, kSaveZvd},   {"ZVD", kInputZvd, kSaveZvd},   {".Dat", kInputAscii, kSaveRaw},
      {"asc", kInputAscii, kSaveRaw},  {".CSV", kInputText, kSaveCsv}, {".txt", kInputText, kSaveCsv},
      {"prn", kInputText, kSaveCsv},   {".tSd", kInputTsd, kSaveTsd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const FileKind* kind = kind_of_extension(c.extension);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->input, c.input);
    EXPECT_EQ(kind->save, c.save);
  }
}

TEST(DataFileKinds, NoKindForOtherNames) {
  for (const char* extension : {"", ".", "xls", ".zv", ".zvdx", "..csv", "c sv"})
    EXPECT_EQ(kind_of_extension(extension), nullptr) << extension;
}

}  // namespace
