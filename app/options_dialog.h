// The options dialog: the settings of "zelvorin.ini" on five pages. Each row of
// `kOptionRows` is shown by the control it names (its object name is its key); the
// temporary folder, the file association and the fonts are the pages' own controls.
#pragma once

#include <QDialog>

#include <filesystem>
#include <vector>

#include "app/app_settings.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QTabWidget;

namespace zelvorin {

/// The object name of the control that shows `row`: "<section>/<key>".
QString option_control_name(const OptionRow& row);

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  /// Opens at `page` (1 "Startup" .. 5 "Editor defaults") showing `current`;
  /// `temp_folder` is the folder in use.
  OptionsDialog(const AppSettings& current, const std::filesystem::path& temp_folder, int page,
                QWidget* parent = nullptr);

  /// The settings as the user left them (valid after OK).
  const AppSettings& settings() const { return settings_; }

  /// Whether the ZVD association check box is ticked.
  bool associate() const;

  /// True when the folder for temporary files is another than the one shown at opening.
  bool temp_folder_changed() const;

  void accept() override;

 private:
  QWidget* build_page(OptionsPage which);
  void add_row_control(const OptionRow& row, QFormLayout& layout, QWidget& page);
  void add_startup_controls(QFormLayout& layout, QWidget& page);
  void add_font_controls(QFormLayout& layout, QWidget& page);
  void take_row_control(const OptionRow& row, const QWidget& control);
  void choose_temp_folder();
  void choose_font(bool fixed);

  AppSettings settings_;
  bool associated_at_open_ = false;
  QTabWidget* tabs_ = nullptr;
  std::vector<QWidget*> row_controls_;  ///< the control of each row of `kOptionRows`
  QLineEdit* temp_ = nullptr;
  QString temp_at_open_;  ///< the folder for temporary files shown at opening
  QCheckBox* associate_ = nullptr;
  QLineEdit* main_font_ = nullptr;
  QLineEdit* fixed_font_ = nullptr;
};

}  // namespace zelvorin
