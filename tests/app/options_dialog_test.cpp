// The Options dialog shows every setting of its table by the control the row names, and OK
// gives back what the user left in each control, a number that is not one as its default;
// the help names each control.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <optional>
#include <string>
#include <type_traits>

#include "app/app_settings.h"
#include "app/options_dialog.h"
#include "tests/app/app_test_support.h"
#include "tests/support/help_contexts.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::TestHome;

/// The settings after the user changed the row's control to `text` (a line) or to the other
/// value (a yes/no), and pressed OK.
AppSettings after_ok(const TestHome& home, const OptionRow& row, const QString& text = {}) {
  OptionsDialog dialog(AppSettings{}, home.path / "temp" / "run", static_cast<int>(row.page));
  QWidget* control = dialog.findChild<QWidget*>(option_control_name(row));
  EXPECT_NE(control, nullptr) << option_control_name(row).toStdString();
  if (control == nullptr) return {};
  if (auto* box = qobject_cast<QCheckBox*>(control)) box->click();
  else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
    auto* group = frame->findChild<QButtonGroup*>();
    group->button(group->checkedId() == 1 ? 0 : 1)->click();
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) line->setText(text);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  return dialog.settings();
}

/// The row's field in `s` when it holds a `T`.
template <typename T>
std::optional<T> value_of(const AppSettings& s, const OptionRow& row) {
  std::optional<T> value;
  with_field(s, row.field, [&](const auto& v) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, T>) value = v;
  });
  return value;
}

/// `s` with the row's field set to `value`.
template <typename T>
AppSettings with_value(AppSettings s, const OptionRow& row, const T& value) {
  with_field(s, row.field, [&](auto& v) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(v)>, T>) v = value;
  });
  return s;
}

TEST(OptionsDialog, EachControlGivesItsOwnSettingOnOk) {
  TestHome home;
  const AppSettings defaults;
  for (const OptionRow& row : kOptionRows) {
    SCOPED_TRACE(option_control_name(row).toStdString());
    if (const auto yes_no = value_of<bool>(defaults, row)) {
      EXPECT_TRUE(after_ok(home, row) == with_value(defaults, row, !*yes_no));
    } else if (value_of<int>(defaults, row)) {
      EXPECT_TRUE(after_ok(home, row, QStringLiteral(" 42 ")) == with_value(defaults, row, 42));
      // Not a number, or below the least the setting takes: the default.
      EXPECT_TRUE(after_ok(home, row, QStringLiteral("forty")) == defaults);
      EXPECT_TRUE(after_ok(home, row, QString::number(row.minimum - 1)) == defaults);
    } else {
      const std::string text = "A. N. Economist";
      EXPECT_TRUE(after_ok(home, row, QString::fromStdString(text)) == with_value(defaults, row, text));
    }
  }
}

// The Options topic of the help names every control of the table by its label.
TEST(OptionsDialog, EveryControlIsNamedInTheOptionsTopic) {
  const std::string topic = zv_test::help_contexts::topic_text(103);
  ASSERT_FALSE(topic.empty());
  for (const OptionRow& row : kOptionRows) {
    std::string label(row.label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    EXPECT_NE(topic.find(label), std::string::npos) << "\"" << label << "\" is not in the Options topic (103)";
  }
}

}  // namespace
