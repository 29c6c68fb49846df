/*
 * Builds a single-choice form with a read-only title, one radio button per option inside a scroll
 * area, and Ok, Cancel and help buttons. The constructor creates the widgets, then fit_to_font
 * sizes them from option_layout, then set_index checks the starting option. Keys reach handle_key
 * both through keyPressEvent and through the filter installed on every radio button. Up, Down, F1
 * and F2 therefore behave the same whichever widget has focus, and F2 maps the selected option to
 * a help topic through option_topic.
 */
#include "dialogs/option_form.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "dialogs/busy_cursor.h"
#include "qtshared/help.h"
#include "qtshared/text_bridge.h"

namespace pravel {

namespace {
// Minimum row height in pixels; fit_to_font raises it when a radio button's size hint is taller.
constexpr int kRowHeight = 24;
// Option count at which the group stops growing the form and scrolls instead.
constexpr int kScrollFrom = 12;
constexpr int kScrollFormHeight = 464;
}  // namespace

OptionLayout option_layout(int count, int row_height) {
  // Below the scroll threshold the form grows with the rows and the group gets no fixed height: 5
  // options at 24 pixels give {320, 0}. From 12 options on, the form stays 464 high and the group
  // gets one spare row: 20 options give {464, 504}.
  if (count < kScrollFrom) return {row_height * count + 200, 0};
  return {kScrollFormHeight, row_height * count + row_height};
}

int option_topic(int help_context, const QString& option) {
  // Contexts under 1000 have no per-option topics.
  if (help_context < 1000) return help_context;
  const QString text = option.trimmed();
  // Only an ASCII digit counts. With context 1200, option " 3 Save" gives 3 + 12000 = 12003, while
  // "Save" gives 1200.
  if (!text.isEmpty() && text.front() >= '0' && text.front() <= '9')
    return text.front().digitValue() + help_context * 10;
  return help_context;
}

OptionForm::OptionForm(QWidget* parent, const QString& title, const QStringList& options,
                       int index)
    : Form(parent, tr("Select required option")), options_(options) {
  setObjectName("Tget1option");
  if (!title.trimmed().isEmpty()) setWindowTitle(title.trimmed());
  auto* layout = new QVBoxLayout(this);

  // The title is read-only and takes no focus, so Tab and the arrow keys go to the options.
  title_ = new QPlainTextEdit(title.trimmed(), this);
  title_->setObjectName("titleMemo");
  title_->setReadOnly(true);
  title_->setFocusPolicy(Qt::NoFocus);
  title_->setFrameShape(QFrame::StyledPanel);
  title_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(title_);

  group_ = new QGroupBox(this);
  group_->setObjectName("options");
  auto* group_layout = new QVBoxLayout(group_);
  group_layout->setSpacing(0);
  buttons_ = new QButtonGroup(this);
  for (int i = 0; i < options.size(); ++i) {
    auto* radio = new QRadioButton(qtshared::literal_caption(options[i].trimmed()), group_);
    radio->setObjectName(QStringLiteral("option%1").arg(i));
    // Radio buttons handle arrow keys themselves; the filter lets handle_key see those keys first.
    radio->installEventFilter(this);
    // The button id equals the option index, which index() and set_index rely on.
    buttons_->addButton(radio, i);
    group_layout->addWidget(radio);
  }
  group_layout->addStretch();
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("scrollBox");
  scroll_->setWidget(group_);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // When the list scrolls, the group keeps the fixed size fit_to_font gives it instead of being
  // squeezed into the viewport, and the bar stays visible.
  if (options.size() >= kScrollFrom) {
    scroll_->setWidgetResizable(false);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  layout->addWidget(scroll_, 1);

  QPushButton* ok = make_button(tr("&Ok"), "ok");
  ok->setDefault(true);
  QPushButton* cancel = make_button(tr("&Cancel"), "cancel");
  layout->addLayout(button_row({ok, cancel, make_help_button()}));
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });

  fit_to_font();
  // This runs after fit_to_font so that ensureWidgetVisible scrolls within the final sizes. An
  // index outside the options checks nothing, and index() stays -1.
  set_index(index);
}

void OptionForm::fit_to_font() {
  // The title gets two text lines plus 12 pixels for frame and margins.
  title_->setFixedHeight(title_->fontMetrics().lineSpacing() * 2 + 12);
  int widest = 0;
  int row_height = kRowHeight;
  for (const QAbstractButton* radio : buttons_->buttons()) {
    widest = std::max(widest, radio->sizeHint().width());
    // The extra 2 pixels keep rows apart; setMinimumHeight below subtracts them again, so every
    // row gets the same height.
    row_height = std::max(row_height, radio->sizeHint().height() + 2);
  }
  for (QAbstractButton* radio : buttons_->buttons()) radio->setMinimumHeight(row_height - 2);
  const OptionLayout sizes = option_layout(static_cast<int>(options_.size()), row_height);
  const int width = std::max(widest + 80, 420);
  // Only a scrolling group gets a fixed size, 40 pixels narrower than the form to leave room for
  // the scroll bar and margins.
  if (sizes.group_height > 0) group_->setFixedSize(width - 40, sizes.group_height);
  // The layout's own hint wins when the title and buttons need more height than option_layout
  // allows.
  QSize size(width, std::max(sizes.form_height, layout()->sizeHint().height()));
  // Never larger than the screen: the options scroll instead.
  if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size());
  resize(size);
}

int OptionForm::index() const { return buttons_->checkedId(); }

void OptionForm::set_index(int index) {
  // button() returns null for an id not in the group, so an index out of range is ignored.
  if (QAbstractButton* b = buttons_->button(index)) {
    b->setChecked(true);
    b->setFocus();
    scroll_->ensureWidgetVisible(b);
  }
}

bool OptionForm::handle_key(int key) {
  switch (key) {
    case Qt::Key_Up:
      // With nothing selected (-1), Up does nothing, but the key is still consumed.
      if (index() > 0) set_index(index() - 1);
      return true;
    case Qt::Key_Down:
      // With nothing selected, Down picks option 0; at the last option the selection stays put.
      if (index() < options_.size() - 1) set_index(index() + 1);
      return true;
    case Qt::Key_F1:
    case Qt::Key_F2: {
      // Returning false lets the key go on to Form when the form has no help context.
      if (help_context() == 0) return false;
      const int i = index();
      // F2 with a selection asks for the option's own topic; F1, or F2 with nothing selected, uses
      // the form's topic.
      int topic = key == Qt::Key_F2 && i >= 0 ? option_topic(help_context(), options_[i]) : help_context();
      if (!qtshared::help::find_topic(topic)) topic = help_context();  // no topic of the option's own
      set_busy(true);
      qtshared::help::show_topic(topic);
      set_busy(false);
      return true;
    }
    default:
      return false;
  }
}

bool OptionForm::eventFilter(QObject* watched, QEvent* event) {
  // A consumed key returns true, so the radio button never sees it; every other event goes on to
  // Form.
  if (event->type() == QEvent::KeyPress &&
      handle_key(static_cast<QKeyEvent*>(event)->key()))
    return true;
  return Form::eventFilter(watched, event);
}

void OptionForm::keyPressEvent(QKeyEvent* event) {
  if (handle_key(event->key())) return;
  Form::keyPressEvent(event);
}

}  // namespace pravel
