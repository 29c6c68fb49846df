/*
 * Builds a five-tab settings dialog on a copy of the settings and writes the user's edits back
 * into that copy when OK is pressed. The constructor builds each page from the rows of kOptionRows
 * whose page matches and stores each row's control in row_controls_ at the row's own index. accept
 * walks that vector in the same order and reads each control back through take_row_control. The
 * temporary folder, the file association and the fonts have their own controls. The association is
 * changed on the system only when its box differs from its state at opening, and a new temporary
 * folder must exist before it is taken.
 */
#include "app/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>
#include <type_traits>

#include "app/context_help.h"
#include "app/file_association.h"
#include "app/user_messages.h"
#include "qtshared/font_choice.h"
#include "qtshared/window_title.h"
#include "shared/settings.h"

namespace zelvorin {

namespace {

constexpr int kOptionsHelp = 103;

/// A framed pair of radio buttons; button 1 is `first`, button 0 is `second`.
QGroupBox* radio_pair(const OptionRow& row, bool first_checked, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromUtf8(row.label), parent);
  auto* layout = new QVBoxLayout(box);
  // Parented to the box so that take_row_control can find it with findChild on the control this
  // function returns.
  auto* group = new QButtonGroup(box);
  auto* a = new QRadioButton(QString::fromUtf8(row.first), box);
  auto* b = new QRadioButton(QString::fromUtf8(row.second), box);
  // The ids are the values read back: take_row_control sets the field to checkedId() == 1, so
  // ticking `second` stores false.
  group->addButton(a, 1);
  group->addButton(b, 0);
  (first_checked ? a : b)->setChecked(true);
  layout->addWidget(a);
  layout->addWidget(b);
  return box;
}

QString font_text(const settings::Font& f) {
  // Shows only name and size, e.g. "Courier New, 10"; bold and italic are kept in the settings but
  // not shown.
  return QString::fromStdString(f.name) + QStringLiteral(", ") + QString::number(f.size);
}

std::filesystem::path program_path() {
  return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace

QString option_control_name(const OptionRow& row) {
  return QString::fromUtf8(row.section) + QLatin1Char('/') + QString::fromUtf8(row.key);
}

OptionsDialog::OptionsDialog(const AppSettings& current, const std::filesystem::path& temp_folder, int page,
                             QWidget* parent)
    : QDialog(parent), settings_(current) {
  setWindowTitle(QStringLiteral("Zelvorin Configuration Options"));
  qtshared::keep_title_whole(*this);
  context_help::set_topic(*this, kOptionsHelp);
  // Read before the pages are built, because the Startup page ticks its box from it; accept later
  // compares the box against it.
  associated_at_open_ = association::in_force(association::user_folders(), program_path());
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pages");
  tabs_->setUsesScrollButtons(false);  // every tab shows whole: the dialog is as wide as they are
  tabs_->setElideMode(Qt::ElideNone);
  // One slot per row, filled by add_row_control at the row's index. Every row's page must be one
  // of the five built below, because accept reads every slot.
  row_controls_.resize(std::size(kOptionRows), nullptr);
  tabs_->addTab(build_page(OptionsPage::kStartup), QStringLiteral("Startup"));
  tabs_->addTab(build_page(OptionsPage::kGraphics), QStringLiteral("Graphics"));
  tabs_->addTab(build_page(OptionsPage::kBubble), QStringLiteral("Bubble help"));
  tabs_->addTab(build_page(OptionsPage::kPrinting), QStringLiteral("Results printing"));
  tabs_->addTab(build_page(OptionsPage::kEditor), QStringLiteral("Editor defaults"));
  // page is 1-based and clamped: 0 or less opens Startup, and 7 opens Editor defaults at index 4.
  tabs_->setCurrentIndex(std::clamp(page, 1, 5) - 1);
  // This run works in its own folder inside the temporary folder: show the folder itself.
  temp_at_open_ = settings_.temp_dir.empty() ? QString::fromStdString(temp_folder.parent_path().string())
                                             : QString::fromStdString(settings_.temp_dir);
  // temp_ exists only once the Startup page has been built above, so this must come after the
  // tabs. temp_at_open_ is what temp_folder_changed compares against.
  temp_->setText(temp_at_open_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Connected to the override, which can keep the dialog open when the temporary folder does not
  // exist.
  connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

QWidget* OptionsDialog::build_page(OptionsPage which) {
  auto* page = new QWidget(this);
  auto* layout = new QFormLayout(page);
  // The font controls go above the Editor page's rows, and the startup controls go below the
  // Startup page's rows; rows keep their order in kOptionRows.
  if (which == OptionsPage::kEditor) add_font_controls(*layout, *page);
  for (const OptionRow& row : kOptionRows)
    if (row.page == which) add_row_control(row, *layout, *page);
  if (which == OptionsPage::kStartup) add_startup_controls(*layout, *page);
  return page;
}

void OptionsDialog::add_row_control(const OptionRow& row, QFormLayout& layout, QWidget& page) {
  QWidget* control = nullptr;
  // with_field hands the lambda the field that row.field names. A bool gets a check box or a radio
  // pair with no side label; an int or a string gets a line edit beside the label. Any other type
  // is read as a std::string.
  with_field(settings_, row.field, [&](const auto& value) {
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, bool>) {
      if (row.control == OptionControl::kRadioPair) {
        control = radio_pair(row, value, &page);
      } else {
        auto* box = new QCheckBox(QString::fromUtf8(row.label), &page);
        box->setChecked(value);
        control = box;
      }
      layout.addRow(control);
    } else {
      QString text;
      if constexpr (std::is_same_v<Value, int>) text = QString::number(value);
      else text = QString::fromStdString(value);
      control = new QLineEdit(text, &page);
      layout.addRow(QString::fromUtf8(row.label), control);
    }
  });
  control->setObjectName(option_control_name(row));
  // The index is the row's offset in kOptionRows, which holds only because build_page passes
  // references to that array's own elements.
  row_controls_[static_cast<std::size_t>(&row - std::data(kOptionRows))] = control;
}

void OptionsDialog::add_startup_controls(QFormLayout& layout, QWidget& page) {
  auto* temp_box = new QGroupBox(QStringLiteral("Location for temporary files"), &page);
  auto* temp_row = new QHBoxLayout(temp_box);
  // Read-only, so the folder changes only through the browse button; accept still trims it and
  // checks that it exists.
  temp_ = new QLineEdit(temp_box);
  temp_->setObjectName(QStringLiteral("tempFolder"));
  temp_->setReadOnly(true);
  auto* browse = new QPushButton(QStringLiteral("..."), temp_box);
  connect(browse, &QPushButton::clicked, this, &OptionsDialog::choose_temp_folder);
  temp_row->addWidget(temp_);
  temp_row->addWidget(browse);
  layout.addRow(temp_box);
  associate_ = new QCheckBox(QStringLiteral("Associate ZVD files with Zelvorin"), &page);
  associate_->setChecked(associated_at_open_);
  layout.addRow(associate_);
}

void OptionsDialog::add_font_controls(QFormLayout& layout, QWidget& page) {
  // box binds to main_font_ or fixed_font_ itself, so the member is set here for choose_font to
  // update later.
  const auto font_row = [&](const QString& label, QLineEdit*& box, const settings::Font& font, bool fixed) {
    auto* row = new QHBoxLayout;
    box = new QLineEdit(font_text(font), &page);
    box->setReadOnly(true);
    auto* button = new QPushButton(QStringLiteral("..."), &page);
    button->setObjectName(fixed ? QStringLiteral("chooseFixedFont") : QStringLiteral("chooseMainFont"));
    // fixed is captured by value so that each button opens the chooser for its own font.
    connect(button, &QPushButton::clicked, this, [this, fixed] { choose_font(fixed); });
    row->addWidget(box);
    row->addWidget(button);
    layout.addRow(label, row);
  };
  font_row(QStringLiteral("Main font"), main_font_, settings_.main_font, false);
  font_row(QStringLiteral("Fixed font"), fixed_font_, settings_.fixed_font, true);
}

/// Fills the row's field from its control: a number that is not one, or is below the row's
/// minimum, gives the field's default.
void OptionsDialog::take_row_control(const OptionRow& row, const QWidget& control) {
  with_field(settings_, row.field, [&](auto& value) {
    using Value = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, bool>) {
      if (row.control == OptionControl::kRadioPair)
        value = control.findChild<QButtonGroup*>()->checkedId() == 1;
      else
        value = static_cast<const QCheckBox&>(control).isChecked();
    } else {
      // These casts rely on add_row_control having made a line edit for every non-bool field, and
      // a check box for every bool not shown as a radio pair.
      const QString text = static_cast<const QLineEdit&>(control).text();
      if constexpr (std::is_same_v<Value, int>) {
        bool ok = false;
        // Example: " 12 " trims to 12 and is kept when row.minimum is 12 or less; "12a" or an
        // empty box fails to parse and gives default_number(row).
        const int number = text.trimmed().toInt(&ok);
        value = ok && number >= row.minimum ? number : default_number(row);
      } else {
        // Strings are taken as typed, without trimming.
        value = text.toStdString();
      }
    }
  });
}

void OptionsDialog::choose_temp_folder() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Choose a temporary directory"), temp_->text());
  // An empty result means the folder dialog was cancelled, and the folder shown stays as it was.
  if (!folder.isEmpty()) temp_->setText(folder);
}

void OptionsDialog::choose_font(bool fixed) {
  // f refers into settings_, so a confirmed choice changes the settings at once rather than in
  // accept.
  settings::Font& f = fixed ? settings_.fixed_font : settings_.main_font;
  const QFont initial = to_qfont(f);
  bool ok = false;
  const QFont chosen =
      qtshared::choose_font(&ok, initial, this, QString(),
                            fixed ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions(), settings::kLargestFontSize);
  if (!ok) return;
  f.name = chosen.family().toStdString();
  // pointSize() is -1 for a font sized in pixels, and in that case the previous size is kept.
  if (chosen.pointSize() > 0) f.size = chosen.pointSize();
  f.bold = chosen.bold();
  f.italic = chosen.italic();
  (fixed ? fixed_font_ : main_font_)->setText(font_text(f));
}

bool OptionsDialog::associate() const { return associate_->isChecked(); }

void OptionsDialog::accept() {
  // The rows are read back first, so settings_ holds the controls' values even when the folder
  // check below keeps the dialog open.
  for (std::size_t i = 0; i < row_controls_.size(); ++i) take_row_control(kOptionRows[i], *row_controls_[i]);
  if (associate() != associated_at_open_) {
    const auto folders = association::user_folders();
    if (associate()) association::set(folders, program_path());
    else association::remove(folders);
    // Updated so that a second OK, after a folder was refused, does not apply the association
    // again.
    associated_at_open_ = associate();
  }
  // The folder shown at opening is the one in use: left as it is, nothing changes.
  if (temp_folder_changed()) {
    const QString folder = temp_->text().trimmed();
    // A missing folder keeps the dialog open with a warning. QDialog::accept is not reached, so
    // the dialog does not report acceptance.
    if (!QDir(folder).exists()) {
      user_messages().show(MessageKind::kWarning,
                           QStringLiteral("Unable to find directory specified for temporary files - please enter a "
                                          "valid directory name"));
      return;
    }
    settings_.temp_dir = folder.toStdString();
  }
  QDialog::accept();
}

// Trimmed, so spaces added around the folder alone do not count as a change.
bool OptionsDialog::temp_folder_changed() const { return temp_->text().trimmed() != temp_at_open_; }

}  // namespace zelvorin
