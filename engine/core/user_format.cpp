/*
 * Parses a user's format text into a tree of FormatItems, then flattens it into a flat list of
 * Steps for each read or write. Parsing uses a recursive-descent parser, records the last
 * outermost group as the reversion point, and refuses formats that expand too far or read no
 * number from that point on. Reading and writing each walk the steps with a cursor. They pull or
 * emit a record on "/", and when the steps run out they start a new record at the reversion step.
 * Reading converts fields with parse_real or parse_integer, and writing uses edit_field.
 */
#include "engine/core/user_format.h"

#include "engine/core/field_editing.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

namespace qorv::core {

namespace {

/// A format longer than this when its repeat counts are expanded is refused.
constexpr std::size_t kMaxExpandedItems = 200000;

// A recursive-descent parser over `text_` with the cursor `pos_`; parse_list and parse_item call
// each other for nested groups. open() must run first to consume the opening "(".
class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : text_(text) {}

  // A nested list returns after its own ")" so that its caller continues, while the outer list
  // allows only blanks after it. need_item rejects ",," and a leading ",", and after_comma rejects
  // "F5.1,)".
  std::optional<std::vector<FormatItem>> parse_list(std::string* error, bool nested) {
    std::vector<FormatItem> items;
    bool need_item = true;
    bool after_comma = false;
    while (true) {
      skip_blanks();
      if (at_end()) return fail(error, "missing \")\"");
      const char c = text_[pos_];
      if (c == ')') {
        ++pos_;
        skip_blanks();
        if (!nested && !at_end()) return fail(error, "text after the closing \")\"");
        if (items.empty()) return fail(error, "empty format");
        if (after_comma) return fail(error, "misplaced \",\"");
        return items;
      }
      if (c == ',') {
        if (need_item) return fail(error, "misplaced \",\"");
        ++pos_;
        need_item = true;
        after_comma = true;
        continue;
      }
      after_comma = false;
      auto item = parse_item(error);
      if (!item) return std::nullopt;
      // "/" separates items by itself; anything else needs a comma before the next item.
      need_item = item->kind == FormatItem::Kind::kNewRecord;
      // After any item but "/", only ",", ")" or "/" may follow, so "F5.1 I3" fails.
      if (!need_item) {
        skip_blanks();
        if (!at_end() && text_[pos_] != ',' && text_[pos_] != ')' && text_[pos_] != '/')
          return fail(error, "descriptors must be separated by \",\"");
      }
      items.push_back(std::move(*item));
    }
  }

  bool open() {
    skip_blanks();
    if (at_end() || text_[pos_] != '(') return false;
    ++pos_;
    return true;
  }

 private:
  // Reads an optional repeat count and one descriptor letter, in either case, so "3f5.1" repeats
  // F5.1 three times. For X the count is the number of characters to skip, and a bare "X" skips 1.
  std::optional<FormatItem> parse_item(std::string* error) {
    FormatItem item;
    const std::optional<int> count = number();
    if (count && *count == 0) return fail_item(error, "a repeat count of 0");
    skip_blanks();
    if (at_end()) return fail_item(error, "missing \")\"");
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
    ++pos_;
    item.repeat = count.value_or(1);
    switch (c) {
      case '(': {
        item.kind = FormatItem::Kind::kGroup;
        auto inner = parse_list(error, true);
        if (!inner) return std::nullopt;
        item.items = std::move(*inner);
        return item;
      }
      case '/':
        item.kind = FormatItem::Kind::kNewRecord;
        return item;
      case 'X':
        item.kind = FormatItem::Kind::kSkip;
        return item;
      case 'F': case 'E': case 'D': case 'G': case 'I': {
        item.kind = c == 'I' ? FormatItem::Kind::kInteger : FormatItem::Kind::kReal;
        item.letter = c;
        const std::optional<int> width = number();
        if (!width || *width == 0) return fail_item(error, "a field needs a width");
        item.width = *width;
        skip_blanks();
        if (!at_end() && text_[pos_] == '.') {
          ++pos_;
          const std::optional<int> d = number();
          if (!d) return fail_item(error, "missing digits after \".\"");
          item.decimals = c == 'I' ? 0 : *d;
        } else if (c == 'F' || c == 'E' || c == 'D') {
          return fail_item(error, "a real field needs its decimals, as in F10.2");
        }
        skip_blanks();
        if ((c == 'E' || c == 'G') && !at_end() &&
            std::toupper(static_cast<unsigned char>(text_[pos_])) == 'E') {
          ++pos_;  // an exponent width, as in E12.4E3: it does not matter for reading
          if (!number()) return fail_item(error, "missing exponent width");
        }
        return item;
      }
      default:
        return fail_item(error, std::string("unknown descriptor \"") + text_[pos_ - 1] + "\"");
    }
  }

  // Reads unsigned digits after blanks and gives nothing when there are none or when the value
  // passes 1000000, which keeps it inside an int.
  std::optional<int> number() {
    skip_blanks();
    int64_t value = 0;
    bool any = false;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_] - '0');
      if (value > 1000000) return std::nullopt;
      any = true;
      ++pos_;
    }
    if (!any) return std::nullopt;
    return static_cast<int>(value);
  }

  void skip_blanks() {
    while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool at_end() const { return pos_ >= text_.size(); }

  // Returns nullopt_t, which converts to whichever optional the caller returns.
  static std::nullopt_t fail(std::string* error, std::string_view why) {
    if (error) *error = std::string(why);
    return std::nullopt;
  }
  std::optional<FormatItem> fail_item(std::string* error, std::string_view why) {
    fail(error, why);
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

/// One step of an expanded format: a field, a skip or a new record.
struct Step {
  FormatItem::Kind kind;
  int width;     ///< field width, or characters to skip
  int decimals;
  char letter;   ///< descriptor letter of a field
};

// Groups are expanded `repeat` times recursively, while a skip adds one step whose width is its
// count. The size is checked after each repetition, so "1000000(1000000F1.0)" stops just past
// 200000 steps instead of building the whole list.
bool expand(const std::vector<FormatItem>& items, std::vector<Step>& out) {
  for (const FormatItem& item : items) {
    for (int r = 0; r < (item.kind == FormatItem::Kind::kSkip ? 1 : item.repeat); ++r) {
      if (item.kind == FormatItem::Kind::kGroup) {
        if (!expand(item.items, out)) return false;
      } else {
        const int width = item.kind == FormatItem::Kind::kSkip ? item.repeat : item.width;
        out.push_back({item.kind, width, item.decimals, item.letter});
      }
      if (out.size() > kMaxExpandedItems) return false;
    }
  }
  return true;
}

bool is_data(const Step& s) {
  return s.kind == FormatItem::Kind::kReal || s.kind == FormatItem::Kind::kInteger;
}

struct Expanded {
  std::vector<Step> steps;
  // The index of the first step produced by the reversion item.
  std::size_t reversion = 0;  ///< index in `steps`
};

// Expanding the items before and after the reversion item separately yields that item's step
// index. For example, "(I3,2(F5.1))" has reversion item 1, giving steps I3, F5.1, F5.1 with
// reversion step 1.
std::optional<Expanded> expand_program(const FormatProgram& format) {
  Expanded e;
  const std::vector<FormatItem> head(format.items.begin(),
                                     format.items.begin() + static_cast<long>(format.reversion));
  const std::vector<FormatItem> tail(format.items.begin() + static_cast<long>(format.reversion),
                                     format.items.end());
  if (!expand(head, e.steps)) return std::nullopt;
  e.reversion = e.steps.size();
  if (!expand(tail, e.steps)) return std::nullopt;
  return e;
}

/// Reads one field of a record, blanks removed; the field past the record's end is blank.
std::string field_text(const std::string& record, std::size_t col, int width) {
  std::string text;
  for (std::size_t i = col; i < col + static_cast<std::size_t>(width) && i < record.size(); ++i)
    if (record[i] != ' ' && record[i] != '\t') text += record[i];
  return text;
}

/// Converts a real field: sign, digits with an optional point, an optional exponent
/// (E, D, or a bare sign); without a point the digits carry `decimals` implied decimals.
bool parse_real(std::string_view text, int decimals, double& value) {
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  std::string mantissa;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') mantissa += text[i++];
  bool point = false, digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      mantissa += c;
      digits = true;
    } else if (c == '.' && !point) {
      mantissa += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  long exponent = 0;
  if (i < text.size()) {
    std::string_view rest = text.substr(i);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest.front())));
    if (c == 'E' || c == 'D') rest.remove_prefix(1);
    else if (c != '+' && c != '-') return false;
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    if (rest.empty()) return false;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
    if (ec != std::errc{} || end != rest.data() + rest.size()) return false;
  }
  if (!point) exponent -= decimals;
  // Exponents beyond ±100000 are refused before the text is built; a result outside the double
  // range still fails through from_chars.
  if (exponent > 100000 || exponent < -100000) return false;
  const std::string full = mantissa + "e" + std::to_string(exponent);
  const auto [end, ec] = std::from_chars(full.data(), full.data() + full.size(), value);
  return ec == std::errc{} && end == full.data() + full.size();
}

// The "+" is removed because from_chars does not take it. A blank field gives 0, and "12.0" fails
// because of its trailing text.
bool parse_integer(std::string_view text, double& value) {
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  if (text.front() == '+') text.remove_prefix(1);
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  value = static_cast<double>(n);
  return true;
}

}  // namespace

std::optional<FormatProgram> parse_user_format(std::string_view text, std::string* error) {
  FormatParser parser(text);
  if (!parser.open()) {
    if (error) *error = "a format starts with \"(\"";
    return std::nullopt;
  }
  auto items = parser.parse_list(error, false);
  if (!items) return std::nullopt;
  FormatProgram program;
  program.items = std::move(*items);
  // The last outermost group is the reversion point; with no group it stays 0, so the whole list
  // repeats.
  for (std::size_t i = program.items.size(); i-- > 0;)
    if (program.items[i].kind == FormatItem::Kind::kGroup) {
      program.reversion = i;
      break;
    }
  const auto expanded = expand_program(program);
  if (!expanded) {
    if (error) *error = "the format is too long";
    return std::nullopt;
  }
  bool data_after_reversion = false;
  for (std::size_t i = expanded->reversion; i < expanded->steps.size(); ++i)
    data_after_reversion = data_after_reversion || is_data(expanded->steps[i]);
  // Without a field after the reversion step, reverting would never consume a value, and the read
  // and write loops would cycle without end.
  if (!data_after_reversion) {
    if (error) *error = "the format reads no numbers";
    return std::nullopt;
  }
  return program;
}

// `col` is the column in the current record and `at` the next step. Each target takes steps until
// a field fills it. For example, "(I3/I3)" reading three values uses records 1 and 2, then reverts
// to step 0 on record 3.
FormatReadStatus read_formatted(const FormatProgram& format, const RecordSource& next_record,
                                std::span<double> out, std::string* rest) {
  const auto expanded = expand_program(format);
  if (!expanded) return FormatReadStatus::kBadField;
  const std::vector<Step>& steps = expanded->steps;
  std::string record;
  // A record is always fetched, even for an empty `out`, in which case `rest` receives that whole
  // record.
  if (!next_record(record)) return FormatReadStatus::kEndOfFile;
  std::size_t col = 0;
  std::size_t at = 0;
  for (double& target : out) {
    while (true) {
      if (at == steps.size()) {  // the list ran out: revert on a new record
        if (!next_record(record)) return FormatReadStatus::kEndOfFile;
        col = 0;
        at = expanded->reversion;
      }
      const Step& step = steps[at++];
      if (step.kind == FormatItem::Kind::kSkip) {
        col += static_cast<std::size_t>(step.width);
      } else if (step.kind == FormatItem::Kind::kNewRecord) {
        if (!next_record(record)) return FormatReadStatus::kEndOfFile;
        col = 0;
      } else {
        const std::string text = field_text(record, col, step.width);
        col += static_cast<std::size_t>(step.width);
        double value = 0.0;
        const bool ok = step.kind == FormatItem::Kind::kInteger
                            ? parse_integer(text, value)
                            : parse_real(text, step.decimals, value);
        if (!ok) return FormatReadStatus::kBadField;
        target = value;
        break;
      }
    }
  }
  if (rest != nullptr) *rest = col < record.size() ? record.substr(col) : std::string();
  return FormatReadStatus::kOk;
}

// Values are appended to `record`. A "/" or the end of the steps pushes it, and the last record is
// pushed after the final value, so no values give one empty record. Steps after the last field are
// not applied, so "(F5.1/)" writing one value gives one record.
FormatWriteResult write_formatted(const FormatProgram& format, std::span<const double> values) {
  FormatWriteResult result;
  const auto expanded = expand_program(format);
  if (!expanded) {
    // An expansion failure marks value 0 unfit whenever there are values.
    if (!values.empty()) result.unfit = 0;
    return result;
  }
  const std::vector<Step>& steps = expanded->steps;
  std::string record;
  std::size_t at = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    while (true) {
      if (at == steps.size()) {  // the list ran out: revert on a new record
        result.records.push_back(std::exchange(record, {}));
        at = expanded->reversion;
      }
      const Step& step = steps[at++];
      if (step.kind == FormatItem::Kind::kSkip) {
        record.append(static_cast<std::size_t>(step.width), ' ');
      } else if (step.kind == FormatItem::Kind::kNewRecord) {
        result.records.push_back(std::exchange(record, {}));
      } else {
        const auto text = edit_field(values[i], step.letter, step.width, step.decimals);
        if (!text) {
          // The unfinished record is dropped, so `records` holds only completed ones.
          result.unfit = i;
          return result;
        }
        record += *text;
        break;
      }
    }
  }
  result.records.push_back(std::move(record));
  return result;
}

}  // namespace qorv::core
