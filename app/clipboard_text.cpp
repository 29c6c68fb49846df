#include "app/clipboard_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/value_text.h"
#include "shared/exchange_slots.h"

namespace zelvorin {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kLineEnd = QStringLiteral("\r\n");

/// A header row of the copied text: a blank field over the label column, then one field
/// per variable (a blank for an empty text).
QString header_row(const std::array<std::string, limits::kMaxVars>& texts, const CopyBlock& block) {
  QStringList fields{QStringLiteral(" ")};
  for (int v = block.first_var; v <= block.last_var; ++v) {
    const std::string& t = texts[static_cast<std::size_t>(v - 1)];
    fields << (t.empty() ? QStringLiteral(" ") : QString::fromStdString(t));
  }
  return fields.join(kTab) + kLineEnd;
}

/// The fields of one line: a trailing tab closes the last field rather than opening
/// another, and the label field is dropped when the rows carry one.
QStringList row_fields(QString line, bool label_column) {
  if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  if (line.endsWith(QLatin1Char('\t'))) line.chop(1);
  QStringList fields = line.split(QLatin1Char('\t'));
  if (label_column && !fields.isEmpty()) fields.removeFirst();
  return fields;
}

/// True when `field` reads as a value: a number in the user's locale or "*NONE*".
bool value_field(const QString& field) {
  const QString text = field.trimmed();
  if (text == QLatin1String("*NONE*")) return true;
  return !std::isnan(TextToValue(text, std::numeric_limits<double>::quiet_NaN()));
}

/// True when the fields after the first hold no value: names, descriptions or blanks.
bool no_values_after_first(const QStringList& fields) {
  return std::none_of(fields.begin() + 1, fields.end(), value_field);
}

/// A descriptions row under a names row: a blank over the label column, then texts or
/// blanks, never a number.
bool descriptions_row(const QStringList& fields) {
  return fields.size() > 1 && fields.front().trimmed().isEmpty() && no_values_after_first(fields);
}

std::string cut(const QString& text, int length) { return text.left(length).trimmed().toStdString(); }

PastedData refused(QString message) {
  PastedData out;
  out.error = std::move(message);
  return out;
}

const QString kTooMuchText = QStringLiteral(
    "Too much data on the clipboard - unable to paste data.Please copy a smaller section of your data, "
    "or save it as a CSV file which can be read by Zelvorin.");
const QString kTooLarge = QStringLiteral("Too many observations/variables!");
const QString kNoData = QStringLiteral("No compatible data in the clipboard!");

}  // namespace

long copy_size_estimate(const CopyBlock& block) {
  return (20L * (block.last_obs - block.first_obs) + 112L) * (block.last_var - block.first_var + 1);
}

QString copy_text(const HostWorkspace& ws, const CopyBlock& block) {
  QString out;
  if (block.header != HeaderRows::kNone) out += header_row(ws.names, block);
  if (block.header == HeaderRows::kNamesAndDescriptions) out += header_row(ws.descs, block);
  const auto nobs = static_cast<std::size_t>(ws.shape.nobs);
  for (int obs = block.first_obs; obs <= block.last_obs; ++obs) {
    out += QString::fromStdString(observation_label(ws.shape, obs));
    for (int v = block.first_var; v <= block.last_var; ++v)
      out += kTab + value_text(ws.data[static_cast<std::size_t>(v - 1) * nobs + static_cast<std::size_t>(obs - 1)]);
    out += kLineEnd;
  }
  return out;
}

PastedData PasteDataFromClipboard(const QString& text, const PasteLayout& layout) {
  if (text.size() > kClipboardLimit) return refused(kTooMuchText);
  QStringList lines = text.split(QLatin1Char('\n'));
  while (!lines.isEmpty() && (lines.back().isEmpty() || lines.back() == QLatin1String("\r"))) lines.removeLast();

  PastedData out;
  qsizetype next = 0;
  if (layout.header != HeaderRows::kNone) {
    if (lines.isEmpty()) return refused(kNoData);
    const QStringList fields = row_fields(lines[next++], layout.label_column);
    for (const QString& raw : fields) {
      const QString field = raw.trimmed();
      const qsizetype blank = field.indexOf(QLatin1Char(' '));
      const QString name = (blank < 0 ? field : field.left(blank)).left(10).toUpper();
      if (!name_allowed(name.toStdString(), out.names))
        return refused(QStringLiteral("*Duplicate, invalid or blank variable name ") + name);
      out.names.push_back(ValidateVarName(name.toStdString()));
      out.descs.push_back(blank < 0 ? std::string() : cut(field.mid(blank + 1), 80));
    }
    // With a names row only announced, a descriptions row as Copy writes it under the
    // names (a blank over the label column, no number) is taken as such, not as the first
    // observation: the program's own copy pastes back to the same dates.
    const bool both_rows = layout.header == HeaderRows::kNamesAndDescriptions;
    if (next < lines.size() &&
        (both_rows || (layout.label_column && descriptions_row(row_fields(lines[next], false))))) {
      const QStringList descs = row_fields(lines[next++], layout.label_column);
      for (qsizetype j = 0; j < descs.size() && j < static_cast<qsizetype>(out.descs.size()); ++j) {
        std::string desc = cut(descs[j], 80);
        if (both_rows || !desc.empty()) out.descs[static_cast<std::size_t>(j)] = std::move(desc);
      }
    }
  }

  std::vector<QStringList> rows;
  for (; next < lines.size(); ++next) rows.push_back(row_fields(lines[next], layout.label_column));
  out.nobs = static_cast<int>(std::min<std::size_t>(rows.size(), limits::kMaxObs + 1));
  if (layout.header == HeaderRows::kNone) {
    qsizetype widest = 0;
    for (const QStringList& r : rows) widest = std::max(widest, r.size());
    out.nvars = static_cast<int>(std::min<qsizetype>(widest, limits::kMaxVars + 1));
    for (int j = 1; j <= out.nvars; ++j) {
      out.names.push_back(default_name(j));
      out.descs.emplace_back();
    }
  } else {
    out.nvars = static_cast<int>(out.names.size());
  }
  if (out.nobs == 0 || out.nvars == 0) return refused(kNoData);
  if (out.nobs > limits::kMaxObs || out.nvars > limits::kMaxVars ||
      static_cast<long>(out.nobs) * out.nvars > limits::kCapacity)
    return refused(kTooLarge);

  const auto nobs = static_cast<std::size_t>(out.nobs);
  out.values.assign(nobs * static_cast<std::size_t>(out.nvars), limits::kMissing);
  for (std::size_t i = 0; i < nobs; ++i) {
    const QStringList& fields = rows[i];
    for (qsizetype j = 0; j < fields.size() && j < out.nvars; ++j) {
      QString field = fields[j];
      field.remove(QLatin1Char(' '));
      out.values[static_cast<std::size_t>(j) * nobs + i] = TextToValue(field, limits::kMissing);
    }
  }
  out.mismatch = out.nobs != layout.nobs || out.nvars != layout.nvars;
  return out;
}

QString mismatch_text(const PastedData& pasted, const PasteLayout& layout) {
  const auto counts = [](int nobs, int nvars) {
    return QStringLiteral("%1 observation%2 of %3 variable%4")
        .arg(nobs)
        .arg(nobs == 1 ? QString() : QStringLiteral("s"))
        .arg(nvars)
        .arg(nvars == 1 ? QString() : QStringLiteral("s"));
  };
  return QStringLiteral("No. of observations or variables did not match specification: the clipboard holds ") +
         counts(pasted.nobs, pasted.nvars) + QStringLiteral(", ") + counts(layout.nobs, layout.nvars) +
         QStringLiteral(" were given.");
}

namespace {

/// The lines of pasted text, without line ends and trailing empty lines.
QStringList text_lines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QChar field_separator(const QString& text) {
  if (text.contains(QLatin1Char('\t'))) return QLatin1Char('\t');
  return QLocale().decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

/// A names row as the grid's Copy writes it: a blank over the label column, then names
/// (some may be blank), never a number.
bool names_row(const QStringList& fields) {
  return fields.size() > 1 && fields.front().trimmed().isEmpty() && no_values_after_first(fields) &&
         std::any_of(fields.begin() + 1, fields.end(), [](const QString& f) { return !f.trimmed().isEmpty(); });
}

/// True when the rows' first fields are observation labels of `ws`, one after another.
bool labels_first(const std::vector<QStringList>& rows, const HostWorkspace& ws) {
  if (rows.empty()) return false;
  const QString first = rows.front().value(0).trimmed();
  int obs = 0;
  for (int t = 1; t <= ws.shape.nobs && obs == 0; ++t)
    if (QString::fromStdString(observation_label(ws.shape, t)) == first) obs = t;
  if (obs == 0) return false;
  for (const QStringList& r : rows) {
    if (obs > ws.shape.nobs || r.value(0).trimmed() != QString::fromStdString(observation_label(ws.shape, obs)))
      return false;
    ++obs;
  }
  return true;
}

GridBlock refused_block(QString message) {
  GridBlock out;
  out.error = std::move(message);
  return out;
}

}  // namespace

GridBlock read_grid_block(const QString& text, const HostWorkspace& ws, int row, int column) {
  if (text.size() > kClipboardLimit) return refused_block(kTooMuchText);
  const QChar separator = field_separator(text);
  std::vector<QStringList> rows;
  std::vector<int> line_numbers;  // of each row in the text, from 1
  int header = 0;                 // header rows passed over
  const QStringList lines = text_lines(text);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QStringList fields = lines[n].split(separator);
    if (separator == QLatin1Char('\t') && fields.size() > 1 && fields.back().isEmpty()) fields.removeLast();
    // Names over the values, and descriptions under the names, as the grid's Copy writes
    // them; a first row that holds a number is data, its empty first field a missing value.
    if (n == header && (header == 0 ? names_row(fields) : header == 1 && descriptions_row(fields))) {
      ++header;
      continue;
    }
    rows.push_back(fields);
    line_numbers.push_back(static_cast<int>(n) + 1);
  }
  if (rows.empty()) return refused_block(kNoData);
  // A label column is passed over when a names row over it shows the block is a copy of
  // the grid, or when the labels cannot be read as values (undated and annual labels can).
  const bool labels = labels_first(rows, ws) &&
                      (header > 0 || !value_field(rows.front().front()));
  const int skipped = labels ? 1 : 0;
  GridBlock out;
  out.rows = static_cast<int>(rows.size());
  for (const QStringList& r : rows) out.columns = std::max(out.columns, static_cast<int>(r.size()) - skipped);
  out.values.assign(static_cast<std::size_t>(out.rows) * static_cast<std::size_t>(std::max(out.columns, 0)),
                    std::nullopt);
  for (int i = 0; i < out.rows; ++i) {
    const QStringList& fields = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j + skipped < static_cast<int>(fields.size()); ++j) {
      const QString field = fields[j + skipped].trimmed();
      const QString cell = QStringLiteral("line %1, field %2 of the clipboard")
                               .arg(line_numbers[static_cast<std::size_t>(i)])
                               .arg(j + skipped + 1);
      if (row + i >= ws.shape.nobs || column + j >= ws.shape.nvars)
        return refused_block(QStringLiteral("Unable to paste: ") + cell +
                             QStringLiteral(" would fall outside the data set. Nothing was pasted."));
      const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(out.columns) + static_cast<std::size_t>(j);
      if (field.isEmpty() || field == QLatin1String("*NONE*")) {
        out.values[at] = limits::kMissing;
        continue;
      }
      const double value = TextToValue(field, limits::kMissing);
      if (value == limits::kMissing)
        return refused_block(QStringLiteral("Unable to paste: \"%1\" in ").arg(field) + cell +
                             QStringLiteral(" is not a number. Nothing was pasted."));
      out.values[at] = value;
    }
  }
  return out;
}

}  // namespace zelvorin
