// The library's save dialogs give a bare name its extension in lower case, whatever the
// letter case of the file type's pattern or of the caller's default; a name typed with an
// extension keeps it as typed.
#include <QFileDialog>
#include <QString>

#include <cstdlib>
#include <string>

#include "dialogs/file_dialog.h"
#include "shared/pravel_api.h"
#include "shared/temp_files.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/dialog_exports.h"
#include "tests/support/qt/scratch_dir.h"

namespace {

using dialog_driver::DialogDriver;

/// The name the library's save dialog returns for `typed` (a file name in the session
/// folder) when asked with `request`.
QString saved_name(pravel::FileRequest request, const QString& folder, const QString& typed) {
  request.save = true;
  DialogDriver driver;
  driver.then("fileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, folder + "/" + typed); });
  const QString chosen = pravel::ask_file_name(nullptr, request);
  EXPECT_TRUE(driver.finish()) << driver.failure();
  return chosen;
}

TEST(SaveExtensions, ABareNameGetsItsExtensionInLowerCaseOnEverySaveRoad) {
  // A folder of its own: no file another test saved asks to be replaced.
  const zv_qt_test::ScratchDir own;
  const QString folder = own.path();
  const QString images = QStringLiteral(
      "PNG images (*.png)|*.png|SVG drawings (*.svg)|*.svg|PDF documents (*.pdf)|*.pdf|"
      "Bitmap files (*.BMP)|*.BMP|Windows metafiles (*.WMF)|*.WMF|Other files (*.*)|*.*");
  const QString engine_files = QStringLiteral(
      "Batch files (*.BAT)|*.BAT|Result files (*.OUT)|*.OUT|"
      "Variable list files (*.LST)|*.LST|Equation files (*.EQU)|*.EQU");
  const struct {
    const char* road;
    QString filter;
    int filter_index;
    const char* default_suffix;
    const char* typed;
    const char* saved;
  } roads[] = {
      {"results viewer, new results file", "Results file (*.OUT)|*.OUT", 1, "OUT", "run1", "run1.out"},
      {"results viewer, new model file", "Model file (*.MOD)|*.MOD", 1, "MOD", "model", "model.mod"},
      {"results viewer, printed to a file", "PDF files (*.PDF)|*.PDF", 1, "pdf", "page", "page.pdf"},
      {"graph form, bitmap", images, 4, "out", "fit", "fit.bmp"},
      {"graph form, metafile", images, 5, "out", "fit", "fit.wmf"},
      {"graph form, other files", images, 6, "OUT", "fit", "fit.out"},
      {"engine's file question, equation", engine_files, 4, "EQU", "eq1", "eq1.equ"},
      {"data file", "Zelvorin data files (*.zvd)|*.zvd", 1, "ZVD", "macro", "macro.zvd"},
      {"a typed extension is kept", "Results file (*.OUT)|*.OUT", 1, "OUT", "run2.OUT", "run2.OUT"},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    pravel::FileRequest request;
    request.filter = r.filter;
    request.filter_index = r.filter_index;
    request.default_suffix = QString::fromLatin1(r.default_suffix);
    EXPECT_EQ(saved_name(request, folder, QString::fromLatin1(r.typed)).toStdString(),
              (folder + "/" + r.saved).toStdString());
  }
}

// The engine's own file question: the type preset by the engine's extension names the file.
TEST(SaveExtensions, TheEnginesFileQuestionNamesABareNameInLowerCase) {
  const QString folder = QString::fromLocal8Bit(std::getenv(temp_files::kSessionFolderVariable));
  std::string name = zv_test::field("", 1024);
  const int16_t namelen = 1024, unused = 0;
  int16_t mode = 2;
  DialogDriver driver;
  driver.then("fileDialog", [&](QWidget* w) { dialog_driver::choose_file(w, folder + "/results1"); });
  GetFileP(&namelen, &unused, &mode, name.data(), "OUT");
  EXPECT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(name, zv_test::field((folder + "/results1.out").toStdString(), 1024));
}

}  // namespace
