/*
 * Builds the help contents and search dialog. Every topic is copied once, and filtering rebuilds
 * the list from that copy each time the search word changes. Each list item carries its topic's
 * context number, which Show, Enter and activating an item pass to the help window.
 */
#include "app/help_index.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qtshared/window_title.h"

namespace zelvorin {

namespace {

// Topic texts are read as Latin-1, one character per byte.
QString latin1_text(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

HelpIndexDialog::HelpIndexDialog(Mode mode, QWidget* parent)
    : QDialog(parent), topics_(qtshared::help::all_topics()) {
  setObjectName(QStringLiteral("helpIndex"));
  setWindowTitle(mode == Mode::kContents ? QStringLiteral("Help Contents") : QStringLiteral("Search for Help On"));
  qtshared::keep_title_whole(*this);
  auto* layout = new QVBoxLayout(this);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("search"));
  if (mode == Mode::kSearch) {
    layout->addWidget(new QLabel(QStringLiteral("Type a word to look for:")));
    layout->addWidget(search_);
  } else {
    // In contents mode the box is hidden but still built, and the list stays unfiltered.
    search_->hide();
  }
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("topics"));
  layout->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* show = buttons->addButton(QStringLiteral("&Show"), QDialogButtonBox::ActionRole);
  show->setObjectName(QStringLiteral("show"));
  // Enter, in the search box as in the list, shows the selected topic; only Close closes.
  buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
  show->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(show, &QPushButton::clicked, this, &HelpIndexDialog::show_selected);
  connect(list_, &QListWidget::itemActivated, this, &HelpIndexDialog::show_selected);
  connect(search_, &QLineEdit::textChanged, this, &HelpIndexDialog::filter);
  filter(QString());
  if (mode == Mode::kSearch) search_->setFocus();
  resize(360, 360);
}

void HelpIndexDialog::filter(const QString& word) {
  list_->clear();
  // Titles that start with the word come first, each group in the help file's order.
  std::vector<const qtshared::help::Topic*> listed;
  std::vector<const qtshared::help::Topic*> later;
  for (const qtshared::help::Topic& topic : topics_) {
    const QString title = latin1_text(topic.title);
    // With an empty word nothing is skipped and every topic goes to the later group, so the file's
    // order is kept.
    if (!word.isEmpty() && !title.contains(word, Qt::CaseInsensitive) &&
        !latin1_text(topic.text).contains(word, Qt::CaseInsensitive))
      continue;
    (!word.isEmpty() && title.startsWith(word, Qt::CaseInsensitive) ? listed : later).push_back(&topic);
  }
  // Example: searching for "var" puts a topic titled "VAR models" before one titled "Unrestricted
  // VAR", whatever their order in the file.
  listed.insert(listed.end(), later.begin(), later.end());
  for (const qtshared::help::Topic* topic : listed) {
    auto* item = new QListWidgetItem(latin1_text(topic->title), list_);
    item->setData(Qt::UserRole, topic->context);
  }
  // The first row is selected so that Show or Enter works at once. An empty list selects nothing,
  // and Show then does nothing.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

void HelpIndexDialog::show_selected() {
  if (QListWidgetItem* item = list_->currentItem()) qtshared::help::show_topic(item->data(Qt::UserRole).toInt());
}

}  // namespace zelvorin
