// "Select required options": several choices out of a list, ticked in a check-box group.
// The form is 24 × n + 120 pixels high at the usual fonts (rows grow with a larger font)
// and as wide as its longest option; when that does not fit the screen the group scrolls.
#pragma once

#include <QStringList>

#include "dialogs/form.h"

namespace pravel {

class CheckButtonGroup;

/// Height of the form for n options of `row_height` pixels (before it is fitted to the
/// screen).
int options_form_height(int count, int row_height = 24);

class OptionsForm : public Form {
  Q_OBJECT
 public:
  OptionsForm(QWidget* parent, const QString& title, const QStringList& options);
  CheckButtonGroup* group() const { return group_; }

 private:
  /// Sizes the group and the form to the current font, within the screen.
  void fit_to_font() override;

  QStringList items_;        ///< the option texts
  CheckButtonGroup* group_;  ///< the options
};

}  // namespace pravel
