/*
 * Writes and reads the plot file. type_info, known_type and second_title are switch tables over
 * PlotType, each with a case for every enumerator, and parse uses all three to settle a plot's
 * type. format emits the records in order from a Plot. parse walks the same order through
 * RecordReader, which hands out whole records, text records and separated items: it checks the
 * header, then reads each series, and for histograms the class values and the curve. read loads a
 * file through file_reading and hands its bytes to parse.
 */
#include "shared/plot_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "shared/exchange_slots.h"
#include "shared/file_reading.h"
#include "shared/fixed_text.h"

namespace plot_file {

TypeInfo type_info(int type) {
  switch (static_cast<PlotType>(type)) {
    case PlotType::kArParameter:
    // The fields run kind code, x series, blank names, span: parameter plots are x-y plots (kind
    // 1) whose names are written blank, with no span.
    case PlotType::kMaParameter: return {1, true, true, false};
    case PlotType::kXY: return {1, true, false, true};
    case PlotType::kSpectrum: return {2, true, false, true};
    case PlotType::kScatter: return {3, true, false, true};
    case PlotType::kHistogramNormal:
    case PlotType::kHistogramT: return {4, false, false, false};
    case PlotType::kHorizon: return {kHorizonCode, false, false, false, Numbering::kHorizon};
    case PlotType::kLagOrder: return {0, false, true, false, Numbering::kOrder};
    case PlotType::kUnnamedSeries:
    case PlotType::kCriticalBounds:
    case PlotType::kWindowSize: return {0, false, true, false};
    case PlotType::kForecast: return {0, false, false, true};
    case PlotType::kTime: break;
  }
  // A time plot breaks out to share this fallback, as does any unlisted code such as 2.
  return {0, false, false, false};  // a time plot, as any code not listed
}

std::optional<PlotType> known_type(int code) {
  switch (const auto type = static_cast<PlotType>(code)) {
    case PlotType::kTime:
    case PlotType::kUnnamedSeries:
    case PlotType::kForecast:
    case PlotType::kArParameter:
    case PlotType::kLagOrder:
    case PlotType::kXY:
    case PlotType::kCriticalBounds:
    case PlotType::kWindowSize:
    case PlotType::kHistogramNormal:
    case PlotType::kHistogramT:
    case PlotType::kScatter:
    case PlotType::kMaParameter:
    case PlotType::kSpectrum:
    case PlotType::kHorizon: return type;
  }
  return std::nullopt;
}

std::string second_title(int type, int argument) {
  auto with_order = [argument](std::string_view text) {
    // The order sits in columns 55 to 57, right-aligned.
    std::string out = fixed_text::pad(text, 54);
    const std::string order = std::to_string(argument);
    if (order.size() < 3) out.append(3 - order.size(), ' ');
    return out + order;
  };
  switch (static_cast<PlotType>(type)) {
    case PlotType::kArParameter:
      return with_order("Parameter of the autoregressive error process of order");
    case PlotType::kMaParameter:
      return with_order("Parameter of the moving-average error process of order");
    case PlotType::kLagOrder: return "Order of lags";
    case PlotType::kCriticalBounds:
      return "The straight lines represent critical bounds at 5% significance level";
    case PlotType::kWindowSize:
      // A window size of 0 gives "*", so the window chooses its own bottom title.
      return argument != 0 ? "Window size " + std::to_string(argument) : "*";
    case PlotType::kTime:
    case PlotType::kUnnamedSeries:
    case PlotType::kForecast:
    case PlotType::kXY:
    case PlotType::kHistogramNormal:
    case PlotType::kHistogramT:
    case PlotType::kScatter:
    case PlotType::kSpectrum:
    case PlotType::kHorizon: break;
  }
  return "*";
}

Kind Plot::kind() const {
  // Only the horizon code is remapped; parse admits nothing but 0 to 4 and the horizon code, so
  // for parsed plots the cast stays within the enum.
  return kind_code == kHorizonCode ? Kind::kTime : static_cast<Kind>(kind_code);
}

Numbering Plot::numbering() const { return type_info(static_cast<int>(type)).numbering; }

bool Plot::has_x_series() const {
  return kind_code == 1 || kind_code == 2 || kind_code == 3;
}

int Plot::plotted_sets() const {
  const int n = static_cast<int>(series.size());
  // For an x-y plot of three series, two are drawn against the third.
  return has_x_series() ? n - 1 : n;
}

bool is_missing(double value) { return value == limits::kMissing; }

namespace {

template <typename T>
std::string shortest(T value) {
  std::array<char, 64> buf{};
  // to_chars without a precision writes the shortest text that reads back exactly; 64 characters
  // hold any double or float.
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return std::string(buf.data(), res.ptr);
}

void put_record(std::string& out, std::string_view text) {
  // The leading blank is what the parser removes from text and name records; number items ignore
  // it.
  out += ' ';
  out += text;
  out += '\n';
}

}  // namespace

std::string format_real(double value) {
  // NaN and infinities are written as the missing code, so the file stays readable.
  return shortest(std::isfinite(value) ? value : limits::kMissing);
}

std::string format_single(float value) {
  // A non-finite float is written through format_real, so its text is exactly the double missing
  // code.
  return std::isfinite(value) ? shortest(value) : format_real(limits::kMissing);
}

std::string format(const Plot& plot) {
  std::string out;
  put_record(out, fixed_text::trim_right(plot.title));
  put_record(out, fixed_text::trim_right(plot.second_title));
  // The series count comes from series.size(), so it always matches the name and value records
  // written below.
  put_record(out, std::to_string(plot.kind_code) + ' ' + std::to_string(plot.series.size()) +
                      ' ' + std::to_string(plot.points) + ' ' + std::to_string(plot.marker) + ' ' +
                      std::to_string(static_cast<int>(plot.type)));
  put_record(out, std::to_string(plot.frequency) + ' ' + std::to_string(plot.first_year) + ' ' +
                      std::to_string(plot.first_period));
  for (const Series& s : plot.series) {
    // Names are padded to 14 characters, the width the parser cuts them to.
    put_record(out, plot.blank_names ? std::string(3, ' ') : fixed_text::pad(s.name, 14));
    for (double v : s.values) {
      // Single precision is used only when the magnitude fits a float; a larger value would become
      // infinite in the cast, so it is written as a double.
      const bool as_float = s.single_precision && std::fabs(v) <= std::numeric_limits<float>::max();
      put_record(out, as_float ? format_single(static_cast<float>(v)) : format_real(v));
    }
  }
  // Class values and the curve are written for any kind when present, but parse reads them only
  // for histograms.
  for (double v : plot.classes) put_record(out, format_real(v));
  for (double v : plot.curve) put_record(out, format_real(v));
  return out;
}

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

/// A title or name as read: trailing blanks, NULs and carriage returns cut, so that what is
/// written back with its line end reads the same.
std::string text_field(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0' || text.back() == '\r'))
    text.remove_suffix(1);
  return std::string(text);
}

/// Record-oriented free-format reading: each read starts on a new record, takes items
/// across records as needed and drops the rest of its last record.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {
    // A file that begins with these three bytes has them dropped before the first record, so the
    // title does not start with them.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
  }

  /// The next record without its line end; false at the end of the text.
  bool record(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(pos_, stop - pos_);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // "\r\n", or doubled
    // A final "\n" leaves pos_ at the end, so no empty record follows it.
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++records_;
    return true;
  }

  /// The record's text without its one leading blank, trailing blanks cut.
  bool text_record(std::string& out) {
    std::string_view line;
    if (!record(line)) return false;
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    out = text_field(line);
    return true;
  }

  /// `n` blank- or comma-separated items from the next records; with `whole_record`, also
  /// the items that follow them on the record of the last one.
  bool items(std::size_t n, std::vector<std::string_view>& out, bool whole_record = false) {
    out.clear();
    std::string_view line;
    // Records without items are skipped, and items are gathered across records until n are found;
    // for record 3 "0 2 50 0 1", four items with whole_record give all five.
    while (out.size() < n) {
      if (!record(line)) return false;
      std::size_t i = 0;
      while (i < line.size() && (out.size() < n || whole_record)) {
        while (i < line.size() && is_separator(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_separator(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
      }
    }
    return true;
  }

  int records() const { return records_; }

 private:
  std::string_view text_;  ///< the whole file
  std::size_t pos_ = 0;    ///< start of the next record
  int records_ = 0;        ///< records read so far
};

bool parse_int(std::string_view token, int& value) {
  // from_chars refuses a leading "+", so it is cut; the whole token must be consumed, so "12x" and
  // out-of-range numbers fail.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  const auto res = std::from_chars(token.data(), token.data() + token.size(), value);
  return res.ec == std::errc() && res.ptr == token.data() + token.size();
}

bool parse_real(std::string_view token, double& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  // Tokens over 64 characters are refused because the copy must fit the buffer; each D or d
  // becomes E, so "1.5D+02" reads as 150.
  if (token.empty() || token.size() > 64) return false;
  std::array<char, 64> buf{};
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    buf[i] = (c == 'D' || c == 'd') ? 'E' : c;
  }
  const auto res = std::from_chars(buf.data(), buf.data() + token.size(), value);
  if (res.ec != std::errc() || res.ptr != buf.data() + token.size()) return false;
  // Texts such as "inf" or "nan" parse but are stored as the missing code, as format would write
  // them.
  if (!std::isfinite(value)) value = limits::kMissing;
  return true;
}

struct Failure {
  std::string* error;  ///< where the reason goes, or null
  std::optional<Plot> operator()(const std::string& why) const {
    if (error != nullptr) *error = why;
    return std::nullopt;
  }
};

/// The type of a plot whose file names none (or one that does not fit its kind): the kind's
/// plain type; a time plot with the lag-order type's bottom title is that type.
PlotType type_read_alike(int kind_code, const std::string& second_title) {
  switch (static_cast<Kind>(kind_code)) {
    case Kind::kTime:
      if (second_title == plot_file::second_title(static_cast<int>(PlotType::kLagOrder), 0))
        return PlotType::kLagOrder;
      return PlotType::kTime;
    case Kind::kXY: return PlotType::kXY;
    case Kind::kSpectrum: return PlotType::kSpectrum;
    case Kind::kScatter: return PlotType::kScatter;
    case Kind::kHistogram: return PlotType::kHistogramNormal;
  }
  // The horizon code is not a Kind enumerator, so it reaches this line; any other code out of the
  // table reads as a time plot.
  return kind_code == kHorizonCode ? PlotType::kHorizon : PlotType::kTime;
}

bool read_values(RecordReader& in, std::size_t count, std::vector<double>& out) {
  std::vector<std::string_view> item;
  out.clear();
  for (std::size_t i = 0; i < count; ++i) {
    double v = 0.0;
    // Each value starts on a new record, so extra items on a value record are dropped and blank
    // records are skipped.
    if (!in.items(1, item) || !parse_real(item[0], v)) return false;
    out.push_back(v);
  }
  return true;
}

}  // namespace

std::optional<Plot> parse(std::string_view text, std::string* error) {
  const Failure fail{error};
  RecordReader in(text);
  Plot plot;
  if (!in.text_record(plot.title) || !in.text_record(plot.second_title))
    return fail("the file ends before its header");

  std::vector<std::string_view> items;
  int declared_series = 0;
  // whole_record keeps the fifth integer, the plot type, which shares record 3; a four-integer
  // file gives four items.
  if (!in.items(4, items, true)) return fail("the file ends before its header");
  if (!parse_int(items[0], plot.kind_code) || !parse_int(items[1], declared_series) ||
      !parse_int(items[2], plot.points) || !parse_int(items[3], plot.marker))
    return fail("unreadable number in record " + std::to_string(in.records()));
  int type_code = 0;
  const bool typed = items.size() > 4 && parse_int(items[4], type_code);
  if (!in.items(3, items)) return fail("the file ends before its header");
  if (!parse_int(items[0], plot.frequency) || !parse_int(items[1], plot.first_year) ||
      !parse_int(items[2], plot.first_period))
    return fail("unreadable number in record " + std::to_string(in.records()));

  const bool known_kind =
      (plot.kind_code >= 0 && plot.kind_code <= 4) || plot.kind_code == kHorizonCode;
  if (!known_kind) return fail("unknown graph kind " + std::to_string(plot.kind_code));
  if (plot.frequency < 1 || plot.frequency > 5)
    return fail("unknown frequency " + std::to_string(plot.frequency));
  // Kinds with an x series need that series plus at least one series to draw.
  if (declared_series < (plot.has_x_series() ? 2 : 1) || plot.points < 1)
    return fail("no series or no points");
  const std::optional<PlotType> type = typed ? known_type(type_code) : std::nullopt;
  // A recorded type is kept only when it is known and its table kind matches record 3: type 17 in
  // a kind-0 file reads as kTime, or as kLagOrder under "Order of lags".
  plot.type = type && type_info(type_code).kind_code == plot.kind_code
                  ? *type
                  : type_read_alike(plot.kind_code, plot.second_title);

  const auto count = static_cast<std::size_t>(plot.points);
  for (int s = 0; s < declared_series; ++s) {
    Series series;
    std::string_view name;
    if (!in.record(name)) return fail("the file ends in series " + std::to_string(s + 1));
    if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    series.name = text_field(name.substr(0, 14));
    if (!read_values(in, count, series.values))
      return fail("short or unreadable series " + std::to_string(s + 1));
    plot.series.push_back(std::move(series));
  }
  // kind() maps the horizon code to a time plot, so only kind 4 reads points class values and then
  // kCurvePoints curve values.
  if (plot.kind() == Kind::kHistogram) {
    if (!read_values(in, count, plot.classes)) return fail("short or unreadable class values");
    if (!read_values(in, kCurvePoints, plot.curve)) return fail("short or unreadable density curve");
  }
  return plot;
}

std::optional<Plot> read(const std::filesystem::path& path, std::string* error) {
  const file_reading::Contents file = file_reading::read_all(path);
  if (file.failure != file_reading::Failure::kNone) {
    if (error != nullptr) *error = "cannot read " + path.string() + ": " + file.system_message;
    return std::nullopt;
  }
  return parse(file.bytes, error);
}

}  // namespace plot_file
