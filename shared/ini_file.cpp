/*
 * Parses settings text into Line records that keep each raw line together with its section and
 * key. Edits change only the affected line, and text() writes every other line back unchanged.
 * load parses whatever read_all returned; when the file exists but could not be read, it sets
 * read_error_, which makes save refuse to write. Lookups go through index_of, which finds the
 * first key line matching without regard to case. The getters convert the value find returns, and
 * the setters and erase edit lines_ in place.
 */
#include "shared/ini_file.h"

#include <charconv>
#include <cstdlib>
#include <algorithm>

#include "shared/atomic_file.h"
#include "shared/file_reading.h"

namespace ini {

namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}


// This is only called on lines with a key, which always contain '='. The value is everything after
// the first '=', so "a=b=c" gives "b=c".
std::string value_of(std::string_view raw) {
  const auto eq = raw.find('=');
  return std::string(trim(raw.substr(eq + 1)));
}

}  // namespace

std::filesystem::path default_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored. Without HOME, the path becomes
  // "./.config/zelvorin.ini".
  if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / kFileName;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".config" / kFileName;
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

IniFile IniFile::load(const std::filesystem::path& path) {
  // A refused read returns empty bytes, so a failed read parses to an empty file.
  const file_reading::Contents contents = file_reading::read_all(path);
  IniFile file = parse(contents.bytes, path);
  std::error_code ec;
  // A missing file is an empty one; anything standing there that could not be read (or
  // whose presence cannot even be looked at) is the user's and must not be written over.
  if (contents.failure != file_reading::Failure::kNone && (std::filesystem::exists(path, ec) || ec)) {
    file.read_error_ = file_reading::describe(contents.failure);
    // The system's message is appended only when it adds to the description, for example "The file
    // could not be read: Permission denied".
    if (!contents.system_message.empty() && file.read_error_ != contents.system_message)
      file.read_error_ += ": " + contents.system_message;
  }
  return file;
}

IniFile IniFile::parse(std::string_view text, std::filesystem::path path) {
  IniFile file(std::move(path));
  std::string section;
  for (std::size_t from = 0; from < text.size();) {
    // A last line without a newline is still taken. A final "\n" adds no empty line: "a\nb" and
    // "a\nb\n" both give two lines.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string raw(text.substr(from, end - from));
    from = end + 1;
    while (!raw.empty() && raw.back() == '\r') raw.pop_back();  // "\r\n", or doubled by a copy
    // A byte-order mark heads the file, or a line where two files were joined: dropped.
    while (raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
    Line line{raw, section, {}, false};
    const std::string_view t = trim(raw);
    // A header needs '[' first and a ']' somewhere after it; anything after the ']' is ignored.
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
      // Every following line belongs to this section until the next header.
      section = std::string(trim(t.substr(1, t.find(']') - 1)));
      line.section = section;
      line.header = true;
    } else if (!t.empty() && t.front() != ';' && t.front() != '#' &&
               t.find('=') != std::string_view::npos) {
      // The key is the text before the first '='. A line "=x" gets an empty key, so it is never
      // found.
      line.key = std::string(trim(t.substr(0, t.find('='))));
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

// The first matching line wins, so later duplicates are never read or set.
long IniFile::index_of(std::string_view section, std::string_view key) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (!lines_[i].header && !lines_[i].key.empty() && same(lines_[i].section, section) &&
        same(lines_[i].key, key))
      return static_cast<long>(i);
  return -1;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
  const long i = index_of(section, key);
  if (i < 0) return std::nullopt;
  return value_of(lines_[static_cast<std::size_t>(i)].raw);
}

std::string IniFile::get_string(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return find(section, key).value_or(std::string(fallback));
}

int IniFile::get_int(std::string_view section, std::string_view key, int fallback) const {
  const auto value = find(section, key);
  if (!value || value->empty()) return fallback;
  int result = 0;
  const char* end = value->data() + value->size();
  const auto [ptr, ec] = std::from_chars(value->data(), end, result);
  // Leading '+', blanks, trailing characters and out-of-range numbers all give fallback.
  return ec == std::errc() && ptr == end ? result : fallback;
}

bool IniFile::get_bool(std::string_view section, std::string_view key, bool fallback) const {
  const auto value = find(section, key);
  if (!value) return fallback;
  // "1" and "0" must match exactly; the words may be in any case.
  if (*value == "1" || same(*value, "true") || same(*value, "yes")) return true;
  if (*value == "0" || same(*value, "false") || same(*value, "no")) return false;
  return fallback;
}

void IniFile::set_string(std::string_view section, std::string_view key, std::string_view value) {
  const long i = index_of(section, key);
  if (i >= 0) {
    Line& line = lines_[static_cast<std::size_t>(i)];
    // The line is rebuilt from the stored key, which keeps its spelling but drops the blanks
    // around '=' and the old value.
    line.raw = line.key + "=" + std::string(value);
    return;
  }
  Line line{std::string(key) + "=" + std::string(value), std::string(section), std::string(key),
            false};
  // After the last line of the section, or a new section at the end.
  long last = -1;
  // The section header itself counts here. Blank lines are skipped, so trailing blank lines stay
  // below the new key.
  for (std::size_t j = 0; j < lines_.size(); ++j)
    if (same(lines_[j].section, section) && !trim(lines_[j].raw).empty())
      last = static_cast<long>(j);
  if (last < 0) {
    // A blank line separates the new section unless the file already ends with one.
    if (!lines_.empty() && !trim(lines_.back().raw).empty())
      lines_.push_back(Line{"", lines_.back().section, {}, false});
    lines_.push_back(Line{"[" + std::string(section) + "]", std::string(section), {}, true});
    lines_.push_back(std::move(line));
    return;
  }
  // Because the match ignores case, the new line takes the section's spelling as already stored.
  line.section = lines_[static_cast<std::size_t>(last)].section;
  lines_.insert(lines_.begin() + last + 1, std::move(line));
}

void IniFile::set_int(std::string_view section, std::string_view key, int value) {
  set_string(section, key, std::to_string(value));
}

void IniFile::set_bool(std::string_view section, std::string_view key, bool value) {
  set_string(section, key, value ? "1" : "0");
}

bool IniFile::erase(std::string_view section, std::string_view key) {
  const long i = index_of(section, key);
  if (i < 0) return false;
  // Only the first matching line goes; a duplicate below it becomes the one found.
  lines_.erase(lines_.begin() + i);
  return true;
}

std::string IniFile::text() const {
  std::string out;
  // A file that lacked a final newline gains one, and "\r\n" endings become "\n".
  for (const Line& line : lines_) out += line.raw + "\n";
  return out;
}

bool IniFile::save(std::string* error) const {
  if (!read_error_.empty()) {
    if (error != nullptr) *error = "the file could not be read (" + read_error_ + ")";
    return false;
  }
  std::error_code ec;
  // A failure here is not reported itself; replace then fails and reports its own reason.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  const atomic_file::Outcome outcome = atomic_file::replace(path_, text());
  if (outcome.failure == atomic_file::Failure::kNone) return true;
  if (error != nullptr) *error = outcome.system_message;
  return false;
}

}  // namespace ini
