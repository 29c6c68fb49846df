/*
 * Edits a block of text, with either an optional read-only panel of text or a message above it,
 * and lists of variables and functions beside it. Pressing Return in a word list inserts that
 * list's current word at the editor's cursor. F1 shows the help topic tagged on the focused list,
 * or else the form's own topic. Ok checks the text length against the capacity in EditorSetup
 * before ending the form. Retrieve and save move the editor's text to and from files line by line,
 * through retrieved_line when reading and with trailing spaces trimmed when writing.
 */
#include "dialogs/text_editor_form.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/busy_cursor.h"
#include "dialogs/file_dialog.h"
#include "dialogs/message_dialog.h"
#include "qtshared/help.h"
#include "qtshared/text_bridge.h"
#include "shared/atomic_file.h"
#include "shared/file_reading.h"
#include "shared/language_words.h"

namespace pravel {

namespace {

// Two filter pairs, each a description and a pattern separated by bars; ask_panel_file selects the
// second pair for LST.
constexpr char kFilter[] = "Equation files (*.EQU)|*.EQU|Variable list files (*.LST)|*.LST";
// Name of the dynamic property that carries a word box's help topic; focused_topic reads it.
constexpr char kHelpTag[] = "helpTag";
constexpr int kVariablesHelp = 104;  ///< F1 in the word boxes: their own topics
constexpr int kFunctionsHelp = 102;
constexpr int kCommandsHelp = 101;

// A list of words tagged with a help topic. Its first row is selected, so Return inserts a word
// without a click first.
QListWidget* word_box(QWidget* parent, const char* name, const QStringList& words, int tag,
                      const QString& hint) {
  auto* box = new QListWidget(parent);
  box->setObjectName(name);
  box->addItems(words);
  box->setProperty(kHelpTag, tag);
  box->setToolTip(hint);
  if (box->count() > 0) box->setCurrentRow(0);
  return box;
}

constexpr int kPanelLines = 16;  ///< panel lines shown at once; a longer panel scrolls

/// The engine's panel text, shown whole: as wide as its widest line and as high as its
/// lines (up to `kPanelLines`), in whatever font it has.
class PanelMemo : public QPlainTextEdit {
 public:
  explicit PanelMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // The fixed vertical policy keeps the panel at its content height, and the editor below takes
    // the spare room.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return contents_size(); }
  QSize minimumSizeHint() const override { return contents_size(); }
  void set_text(const QString& text) {
    setPlainText(text);
    // A panel that fits needs no scroll bar; without this rule a first layout at a smaller
    // size could leave both bars standing, each taking the room the other needs.
    setVerticalScrollBarPolicy(text.count('\n') + 1 > kPanelLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The size hint follows the text, so the layout must be asked to measure again.
    updateGeometry();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QPlainTextEdit::changeEvent(event);
    // A new font changes the measured size.
    if (event->type() == QEvent::FontChange) updateGeometry();
  }

 private:
  QSize contents_size() const {
    const QFontMetricsF metrics(font());
    const QStringList lines = toPlainText().split('\n');
    qreal widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const int count = static_cast<int>(lines.size());
    // An empty panel still keeps one line; more than 16 lines show only 16.
    const int shown = std::clamp(count, 1, kPanelLines);
    // The frame on both sides, the document margin on both sides rounded up, plus 4 spare pixels.
    const int edges = 2 * frameWidth() + 2 * static_cast<int>(std::ceil(document()->documentMargin())) + 4;
    const int scroll = count > kPanelLines ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    // One average character width is added so the widest line is not clipped at the edge. In
    // height, 3 lines at 15-pixel spacing give 45 pixels plus the edges.
    return {static_cast<int>(std::ceil(widest + metrics.averageCharWidth())) + edges + scroll,
            shown * static_cast<int>(std::ceil(metrics.lineSpacing())) + edges};
  }
};

QToolButton* tool(QWidget* parent, const char* name, const QString& text,
                  QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(text);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  return b;
}

template <std::size_t N>
QStringList word_texts(const std::array<std::string_view, N>& list) {
  QStringList out;
  // Each word is taken byte for byte as Latin-1.
  for (const std::string_view w : list) out << QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size()));
  return out;
}

}  // namespace

QStringList editor_function_words() { return word_texts(language_words::kTextEditorFunctions); }

QStringList editor_command_words() { return word_texts(language_words::kTextEditorCommands); }

QString retrieved_line(const QString& line) {
  QString s = line;
  while (!s.isEmpty() && s.back() == ' ') s.chop(1);
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    out += s[i];
    // A semicolon not already followed by a space gets one: "a;b  " becomes "a; b", and "x;"
    // becomes "x; ".
    if (s[i] == ';' && (i + 1 == s.size() || s[i + 1] != ' ')) out += ' ';
  }
  return out;
}

TextEditorForm::TextEditorForm(QWidget* parent, const EditorSetup& setup, const QString& text)
    : Form(parent, tr("Input text")), setup_(setup) {
  setObjectName("Teditor");
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  auto* bar = new QHBoxLayout;
  QToolButton* save_button = tool(this, "save", tr("Save"), QStyle::SP_DialogSaveButton);
  QToolButton* retrieve_button = tool(this, "retrieve", tr("Retrieve"), QStyle::SP_DialogOpenButton);
  QToolButton* clear_button = tool(this, "clear", tr("Clear"), QStyle::SP_DialogResetButton);
  bar->addWidget(save_button);
  bar->addWidget(retrieve_button);
  bar->addWidget(clear_button);
  bar->addStretch();
  left->addLayout(bar);

  if (setup.show_panel) {
    auto* panel = new PanelMemo(this);
    panel->setObjectName("panel");
    panel->setReadOnly(true);
    panel->setLineWrapMode(QPlainTextEdit::NoWrap);
    panel->set_text(setup.panel_text);
    apply_font(panel, FontSet::kFixed);
    left->addWidget(panel);
  } else {
    // Without a panel, the setup's message is shown wrapped, centred and as plain text.
    auto* message = new QLabel(qtshared::editor_title(setup.message), this);
    message->setObjectName("message");
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setTextFormat(Qt::PlainText);
    message->setFrameShape(QFrame::StyledPanel);
    message->setMargin(6);
    left->addWidget(message);
  }

  memo_ = new QPlainTextEdit(text, this);
  memo_->setObjectName("editor");
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setTabChangesFocus(true);  // a text box, not a code editor: Tab moves on
  // The cursor starts after the given text, ready for more to be added.
  memo_->moveCursor(QTextCursor::End);
  left->addWidget(memo_, 1);

  auto* side = new QVBoxLayout;
  outer->addLayout(side);
  QPushButton* ok = make_button(tr("&Ok"), "ok");
  QPushButton* cancel = make_button(tr("&Cancel"), "cancel");
  QPushButton* help = make_help_button();
  for (QPushButton* b : {ok, cancel, help}) side->addWidget(b);
  side->addSpacing(8);
  auto* names_label = new QLabel(tr("Variables"), this);
  variables_ = word_box(this, "variables", setup.names, kVariablesHelp,
                        tr("Press F1 for more help on variables, <RETURN> to add selection to editor"));
  names_label->setBuddy(variables_);
  functions_ = word_box(this, "QorvFunctions", editor_function_words(), kFunctionsHelp,
                        tr("Press F1 for more help on functions, <RETURN> to add selection to editor"));
  auto* functions_label = new QLabel(tr("Functions"), this);
  functions_label->setBuddy(functions_);
  // The commands list is hidden, yet it keeps its tag and its event filter like the visible lists.
  commands_ = word_box(this, "QorvCommands", editor_command_words(), kCommandsHelp, QString());
  commands_->hide();
  side->addWidget(names_label);
  side->addWidget(variables_, 1);
  side->addWidget(functions_label);
  side->addWidget(functions_, 1);
  side->addWidget(commands_);
  for (QListWidget* box : {variables_, functions_, commands_}) {
    // With the lists at a fixed width, the editor column takes any extra width.
    box->setFixedWidth(130);
    // Return in any of the three lists goes to eventFilter.
    box->installEventFilter(this);
  }

  connect(ok, &QPushButton::clicked, this, &TextEditorForm::try_ok);
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(clear_button, &QToolButton::clicked, this, [this] {
    memo_->clear();
    raise();
  });
  connect(retrieve_button, &QToolButton::clicked, this, &TextEditorForm::retrieve);
  connect(save_button, &QToolButton::clicked, this, &TextEditorForm::save);
  resize(720, 480);
  memo_->setFocus();
}

std::string TextEditorForm::block_text() const {
  // Line breaks become spaces, so the length checked in try_ok counts each break as a single
  // space.
  std::string text = qtshared::from_qt(memo_->toPlainText());
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

void TextEditorForm::try_ok() {
  // Text over capacity keeps the form open, with focus back in the editor; text of exactly
  // capacity is accepted.
  if (static_cast<int>(block_text().size()) > setup_.capacity) {
    show_message(MessageKind::kError,
                 tr("Text too long: at most %1 characters").arg(setup_.capacity));
    memo_->setFocus();
    return;
  }
  done(kOk);
}

QString TextEditorForm::ask_panel_file(bool save) {
  FileRequest request;
  request.save = save;
  request.filter = kFilter;
  // Index 2 is the variable-list pair in kFilter; any other extension selects equation files.
  request.filter_index = setup_.extension == "LST" ? 2 : 1;
  // An empty extension falls back to EQU.
  request.default_suffix = setup_.extension.isEmpty() ? QStringLiteral("EQU") : setup_.extension;
  const QString name = ask_file_name(this, request);
  raise();
  return name;
}

void TextEditorForm::retrieve() {
  const QString name = ask_panel_file(false);
  // With an empty name nothing is read.
  if (name.isEmpty()) return;
  const file_reading::Contents file = file_reading::read_all(qtshared::path_from_qt(name));
  if (file.failure != file_reading::Failure::kNone) {
    show_message(MessageKind::kError, tr("Unable to read %1").arg(name));
    return;
  }
  QByteArray bytes = QByteArray::fromStdString(file.bytes);
  // A leading UTF-8 byte order mark is removed; the rest is then read as Latin-1.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // Retrieved lines replace the editor's text rather than being added to it.
  memo_->clear();
  QStringList lines = QString::fromLatin1(bytes).split('\n');
  // Without this step, a file ending in a line end would add an empty last line.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QString line : lines) {
    // Windows line ends lose their carriage return here.
    if (line.endsWith('\r')) line.chop(1);
    memo_->appendPlainText(retrieved_line(line));
  }
}

void TextEditorForm::save() {
  const QString name = ask_panel_file(true);
  if (name.isEmpty()) return;
  std::string bytes;
  // Each document block is one editor line, so a line wrapped on screen is still written as one
  // line.
  for (QTextBlock block = memo_->document()->begin(); block.isValid(); block = block.next()) {
    QString line = block.text();
    while (!line.isEmpty() && line.back() == ' ') line.chop(1);
    bytes += qtshared::from_qt(line) + "\n";
  }
  const std::filesystem::path path = qtshared::path_from_qt(name);
  // The target is checked before replacing, so a place that cannot be written to gets a described
  // reason instead of a system message.
  if (const file_reading::Failure target = file_reading::writable_target(path); target != file_reading::Failure::kNone) {
    show_message(MessageKind::kError, tr("Could not save to this file") + "\n" + qtshared::to_qt(file_reading::describe(target)));
    return;
  }
  const atomic_file::Outcome outcome = atomic_file::replace(path, bytes);
  // When replace fails an error box is shown; the editor keeps its text either way.
  if (outcome.failure != atomic_file::Failure::kNone)
    show_message(MessageKind::kError,
                 tr("Could not save to this file") + "\n" + qtshared::to_qt(outcome.system_message));
}

void TextEditorForm::insert_word(QListWidget* box) {
  const QListWidgetItem* item = box->currentItem();
  if (item == nullptr) return;
  QTextCursor cursor = memo_->textCursor();
  // Clearing the selection makes the word go in at the cursor instead of replacing selected text.
  cursor.clearSelection();
  // The space after the word separates it from whatever is typed next.
  cursor.insertText(item->text().trimmed() + ' ');
  memo_->setTextCursor(cursor);
}

int TextEditorForm::focused_topic() const {
  // The search climbs from the focused widget through its parents and stops at the form. A widget
  // without the tag reads as 0 and is passed over.
  for (const QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget())
    if (const int tag = w->property(kHelpTag).toInt(); tag != 0) return tag;
  // When no widget on the way is tagged, the form's own help context is used.
  return help_context();
}

bool TextEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The filter is installed only on the three word lists, so watched is always one of them.
      insert_word(static_cast<QListWidget*>(watched));
      // Consuming the key keeps the list from handling Return itself.
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

void TextEditorForm::keyPressEvent(QKeyEvent* event) {
  // F1 asks focused_topic for the topic of wherever focus is.
  if (event->key() == Qt::Key_F1) {
    set_busy(true);
    qtshared::help::show_topic(focused_topic());
    set_busy(false);
    return;
  }
  Form::keyPressEvent(event);
}

}  // namespace pravel
