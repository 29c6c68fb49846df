#include "charts/graph_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <cstdlib>

#include "shared/dialog_folder.h"
#include "tests/support/qt/scratch_dir.h"
#include "tests/support/qt/shown_forms.h"

namespace {

/// Types `path` into a file dialog's name box and presses Enter there; any other form is
/// closed with a failure.
void type_file_name(QWidget* form, const QString& path) {
  auto* dialog = qobject_cast<QFileDialog*>(form);
  auto* name = dialog != nullptr ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
  if (name == nullptr) {
    ADD_FAILURE() << "not a file dialog with a name box";
    form->close();
    return;
  }
  name->setText(path);
  static_cast<QDialog*>(dialog)->accept();
}

TEST(GraphServices, ReadsTheGraphSettingsOfTheIniFile) {
  zv_qt_test::ScratchDir dir;
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  charts::DesktopGraphServices services;
  EXPECT_FALSE(services.graph_settings().patterns);  // defaults without a file
  EXPECT_TRUE(services.graph_settings().last_label);
  EXPECT_TRUE(services.greyscale());
  QFile ini(dir.filePath("zelvorin.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[graphics]\r\npatterns=1\r\nLastLabel=0\r\n[Printing]\r\nGreyscale=false\r\n");
  ini.close();
  EXPECT_TRUE(services.graph_settings().patterns);
  EXPECT_FALSE(services.graph_settings().last_label);
  EXPECT_FALSE(services.greyscale());
  qputenv("XDG_CONFIG_HOME", old);
}

// A graph is exported to the folder of the data file or of the last file chosen, and the
// file chosen there is where the next dialog opens.
TEST(GraphServices, SaveDialogOpensInTheLastFolderUsed) {
  zv_qt_test::ScratchDir data;
  zv_qt_test::ScratchDir pictures;
  dialog_folder::remember_file(QFile::encodeName(data.filePath("macro.zvd")).toStdString());
  QString opened_in;
  zv_qt_test::ShownForms answer([&](QWidget* form) {
    if (auto* dialog = qobject_cast<QFileDialog*>(form)) opened_in = dialog->directory().absolutePath();
    type_file_name(form, pictures.filePath("fit.png"));
  });
  charts::DesktopGraphServices services;
  const QString chosen = services.save_file_name(nullptr, "PNG files (*.png)|*.png", "png");
  EXPECT_EQ(opened_in.toStdString(), data.path().toStdString());
  EXPECT_EQ(chosen.toStdString(), pictures.filePath("fit.png").toStdString());
  EXPECT_EQ(dialog_folder::start().string(), pictures.path().toStdString());
  ::unsetenv(dialog_folder::kFolderVariable);
}

// The graph windows' save dialog gives a bare name the chosen type's extension, or the
// default for a type without one, in lower case.
TEST(GraphServices, ABareNameGetsItsExtensionInLowerCase) {
  zv_qt_test::ScratchDir dir;
  const QString filter = "Bitmap files (*.BMP)|*.BMP|Windows metafiles (*.WMF)|*.WMF|Other files (*.*)|*.*";
  const struct {
    int type;
    const char* saved;
  } cases[] = {{0, "fit.bmp"}, {1, "fit.wmf"}, {2, "fit.out"}};
  for (const auto& c : cases) {
    zv_qt_test::ShownForms answer([&](QWidget* form) {
      if (auto* dialog = qobject_cast<QFileDialog*>(form)) {
        dialog->selectNameFilter(dialog->nameFilters().value(c.type));
        Q_EMIT dialog->filterSelected(dialog->selectedNameFilter());
      }
      type_file_name(form, dir.filePath("fit"));
    });
    charts::DesktopGraphServices services;
    EXPECT_EQ(services.save_file_name(nullptr, filter, "OUT").toStdString(), dir.filePath(c.saved).toStdString());
  }
  ::unsetenv(dialog_folder::kFolderVariable);
}

TEST(GraphServices, FiltersMatchBothLetterCases) {
  EXPECT_EQ(charts::dialog_filter("Zelvorin files (*.qgx)|*.qgx"), "Zelvorin files (*.qgx *.QGX)");
  EXPECT_EQ(charts::dialog_filter("Bitmap files (*.BMP)|*.BMP|Other files (*.*)|*.*"),
            "Bitmap files (*.BMP *.bmp);;Other files (*.*)");
}

}  // namespace
