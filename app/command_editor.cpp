/*
 * Builds the command editor window: a row of tool buttons with matching menu actions for the
 * generated variables, a monospace editing box, two word lists that insert at the caret, file and
 * run buttons, and a read-only status line. Go joins the box's lines into one specification,
 * registers it with the data-processing presets in the engine's exchange slots and hands control
 * to the private request(). Generate registers the dummy-variable presets and a tag instead of
 * text, then takes the same path. request() runs the engine, adopts a valid sample range it
 * reports and calls request_done. Go, Batch and generate do nothing and return false while
 * state_.busy is set.
 */
#include "app/command_editor.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/context_help.h"
#include "app/engine_link.h"
#include "app/engine_request.h"
#include "app/equation_box.h"
#include "qtshared/help.h"
#include "shared/exchange_slots.h"
#include "shared/language_words.h"

namespace zelvorin {

// Entry i serves the action with tag kConstant + i; build() fills buttons_[i] and items_[i] at the
// same index, so this order is also the order of the speed buttons.
constexpr std::array<GeneratedVariable, dummy_actions::kDummyActionCount - 1> kGeneratedVariables = {{
    {dummy_actions::kConstant, "Constant", "C&onstant (intercept) term", "Create a constant (intercept) term"},
    {dummy_actions::kTimeTrend, "Time trend", "T&ime trend", "Create a time trend"},
    {dummy_actions::kSeasonal, "Seasonal (1)", "(&0,1)", "Create (0,1) seasonal dummies"},
    {dummy_actions::kCentredSeasonal, "Seasonal (2)", "&Centred", "Create centred seasonal dummies"},
    {dummy_actions::kRelativeSeasonal, "Seasonal (3)", "&Relative to last season",
     "Create seasonal dummies relative to the last season"},
}};
// The lambda runs at compile time and fails the build when any entry's tag is not kConstant plus
// its index. Reordering the table or the action enum is caught here, before a button can send the
// wrong function number.
static_assert(
    [] {
      for (std::size_t i = 0; i < kGeneratedVariables.size(); ++i)
        if (kGeneratedVariables[i].tag != static_cast<int>(i) + dummy_actions::kConstant) return false;
      return true;
    }(),
    "a generated variable for each action of the Dummy Variable Creation Menu, in its order");

namespace {

// Help topics for F1: the editor's own and one for each word list. Because topic_at stops at the
// nearest named widget, the lists' topics win inside them.
constexpr int kMemoHelp = 3000;
constexpr int kFunctionsHelp = 102;
constexpr int kCommandsHelp = 101;

// Kept in this pipe-separated form and passed unchanged to save_equation_box and get_equation_box.
const QString kFilter = QStringLiteral("Equation files (*.equ)|*.equ|All files (*.*)|*.*");

// One item per word. Each string_view is converted by pointer and length, because a view need not
// end in a null, and its bytes are read as Latin-1.
template <std::size_t N>
QComboBox* word_list(const std::array<std::string_view, N>& words) {
  auto* box = new QComboBox;
  for (std::string_view w : words) box->addItem(QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size())));
  return box;
}

}  // namespace

// The caption is taken from state_.data_file_name only here; set_caption must be called again when
// the data file changes.
CommandEditor::CommandEditor(HostState& state, QWidget* parent) : QWidget(parent), state_(state) {
  build();
  set_caption();
}

void CommandEditor::build() {
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  // Each table entry gets a tool button and a QAction. Both capture the entry's tag by value and
  // call generate(tag). The actions are owned by this widget but placed in no menu here; the main
  // window fetches them through generated_item.
  for (std::size_t i = 0; i < kGeneratedVariables.size(); ++i) {
    const GeneratedVariable& g = kGeneratedVariables[i];
    auto* button = new QToolButton;
    button->setText(QString::fromLatin1(g.button));
    button->setToolTip(QString::fromLatin1(g.hint));
    button->setStatusTip(QString::fromLatin1(g.hint));
    connect(button, &QToolButton::clicked, this, [this, tag = g.tag] { generate(tag); });
    tools->addWidget(button);
    buttons_[i] = button;
    items_[i] = new QAction(QString::fromLatin1(g.item), this);
    items_[i]->setStatusTip(QString::fromLatin1(g.hint));
    connect(items_[i], &QAction::triggered, this, [this, tag = g.tag] { generate(tag); });
  }
  tools->addStretch();
  layout->addLayout(tools);

  memo_ = new QPlainTextEdit;
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves the focus out of the box instead of inserting a tab character.
  memo_->setTabChangesFocus(true);
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::TypeWriter);
  memo_->setFont(font);
  layout->addWidget(memo_, 1);

  auto* bottom = new QHBoxLayout;
  functions_ = word_list(language_words::kEditorFunctionOrder);
  commands_ = word_list(language_words::kProgramEditorCommands);
  functions_->setToolTip(QStringLiteral("Functions"));
  commands_->setToolTip(QStringLiteral("Commands"));
  auto* go_button = new QPushButton(QStringLiteral("&Go"));
  auto* batch_button = new QPushButton(QStringLiteral("&Batch"));
  auto* help = new QPushButton(QStringLiteral("&Help"));
  auto* save = new QPushButton(QStringLiteral("Save"));
  auto* get = new QPushButton(QStringLiteral("Get"));
  auto* clear = new QPushButton(QStringLiteral("Clear"));
  bottom->addWidget(functions_);
  bottom->addWidget(commands_);
  bottom->addStretch();
  for (QPushButton* b : {save, get, clear, go_button, batch_button, help}) bottom->addWidget(b);
  layout->addLayout(bottom);

  // This text stands until set_status replaces it.
  status_ = new QLineEdit(QStringLiteral("Current sample from x1 to y1, min x2 max y2. z1 variables, max z2. "));
  status_->setReadOnly(true);
  layout->addWidget(status_);

  connect(go_button, &QPushButton::clicked, this, [this] { go(); });
  connect(batch_button, &QPushButton::clicked, this, [this] { batch(); });
  connect(help, &QPushButton::clicked, this, [this] { qtshared::help::show_topic(kMemoHelp, this); });
  connect(save, &QPushButton::clicked, this, [this] { save_equation_box(this, memo_, kFilter, QString()); });
  connect(get, &QPushButton::clicked, this, [this] { get_equation_box(this, memo_, kFilter, QString()); });
  connect(clear, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);
  // activated fires on every choice by the user, even of the item already shown, so picking the
  // same word twice inserts it twice.
  for (QComboBox* box : {functions_, commands_})
    connect(box, &QComboBox::activated, this, [this, box] { insert_word(box->currentText()); });
  // F1 in a word list shows help on its words, anywhere else the editor's topic.
  context_help::set_topic(*this, kMemoHelp);
  context_help::set_topic(*functions_, kFunctionsHelp);
  context_help::set_topic(*commands_, kCommandsHelp);
  setGeometry(0, 0, 600, 350);
}

void CommandEditor::set_caption() {
  // Only the file-name part of the path is used. When the widget sits in an MDI frame, the frame's
  // title is set as well, because the frame shows its own.
  setWindowTitle(QStringLiteral("Command Editor - ") + QFileInfo(state_.data_file_name).fileName());
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(windowTitle());
}

void CommandEditor::set_status(const QString& text) { status_->setText(text); }

// Only tags 1 to 5 are valid: tag 3 gives buttons_[2], and any other tag gives nullptr.
QToolButton* CommandEditor::generated_button(int tag) const {
  return tag >= 1 && tag <= 5 ? buttons_[static_cast<std::size_t>(tag - 1)] : nullptr;
}

QAction* CommandEditor::generated_item(int tag) const {
  return tag >= 1 && tag <= 5 ? items_[static_cast<std::size_t>(tag - 1)] : nullptr;
}

void CommandEditor::insert_word(const QString& word) {
  // An empty list reports empty text; that choice inserts nothing.
  if (word.isEmpty()) return;
  memo_->insertPlainText(word + QLatin1Char(' '));
  // The focus returns to the box so the user can keep typing after choosing a word.
  memo_->setFocus();
}

void CommandEditor::select_first_words() {
  // After Go, both lists show their first word again, or nothing when a list is empty.
  for (QComboBox* box : {functions_, commands_}) box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

int CommandEditor::request() {
  // This expects every preset and text slot to be registered already; callers do so before calling
  // it.
  const int kept = run_request(state_, requests::kRunAction);
  const int first = engine::retrieve_int(slots::kSampleStart);
  const int last = engine::retrieve_int(slots::kSampleEnd);
  // The engine's sample is adopted only when 1 <= first <= last <= nobs. With nobs 100, a reported
  // 5 to 120 leaves the old sample in place.
  if (first >= 1 && last >= first && last <= state_.ws.shape.nobs) {
    state_.sample_start = first;
    state_.sample_end = last;
  }
  // This runs whatever the result word, so the main window refreshes even after a failed request.
  if (request_done) request_done();
  return kept;
}

bool CommandEditor::go() {
  if (state_.busy) return false;
  // An empty optional means the joined lines are too long. In that case the user is told and
  // nothing reaches the exchange slots.
  const std::optional<std::string> text = specification_text(box_lines(memo_));
  if (!text) {
    refuse_long_specification();
    return false;
  }
  // Both presets and the text are in the slots before the request runs; request() reads nothing of
  // the box itself.
  engine::register_int(slots::kDataProcessingPreset, data_processing::kCommands);
  engine::register_int(slots::kActionPreset, actions::kDataProcessing);
  engine::register_char(charset::kSpecification, *text);
  const int kept = request();
  // A positive result is the number of plot files kept. The editor is minimized and each plot
  // opens through open_plot. On zero, the focus goes back to the box so the user can correct the
  // text.
  if (kept > 0) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMinimized();
    open_kept_plots(state_, kept, open_plot);
  } else {
    memo_->setFocus();
  }
  select_first_words();
  // True whenever the text was sent, whatever the engine answered.
  return true;
}

bool CommandEditor::batch() {
  if (state_.busy) return false;
  // The busy check comes first, so the box is not changed when Go would refuse anyway. The
  // ";batch" line stays in the box afterwards, and each Batch adds another.
  if (memo_->document()->isEmpty()) {
    memo_->setPlainText(QStringLiteral(";batch"));
  } else {
    memo_->appendPlainText(QStringLiteral(";batch"));
  }
  return go();
}

// Unlike Go, this sends no text and ignores the result word, so no plots are opened. The sample
// range and request_done are still handled by request().
bool CommandEditor::generate(int tag) {
  if (state_.busy || tag < 1 || tag > 5) return false;
  engine::register_int(slots::kActionPreset, actions::kDataProcessing);
  engine::register_int(slots::kDataProcessingPreset, data_processing::kDummies);
  engine::register_int(slots::kToolbarFunction, tag);
  request();
  return true;
}

}  // namespace zelvorin
