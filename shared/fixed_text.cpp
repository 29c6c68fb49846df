/*
 * Converts between fixed-width character fields, padded on the right with spaces or NULs, and
 * ordinary strings. trimmed_length is the core: trim_right, trim and from_fixed all rely on it to
 * drop trailing padding. pad and to_fixed go the other way and always fill the full width.
 * split_items and join_items treat a block of count × width bytes as count equal fields. The
 * functions share no state.
 */
#include "shared/fixed_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fixed_text {

namespace {
bool is_blank(char c) { return c == ' ' || c == '\0'; }
}  // namespace

std::size_t trimmed_length(std::string_view text) {
  std::size_t n = text.size();
  // Padding is spaces or zeros, often hundreds of them: those go eight at a time.
  constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
  // Eight bytes are compared at once only when all are spaces or all are NULs. A word that mixes
  // spaces and NULs stops this loop, and the byte loop below finishes the work. For example, "AB"
  // followed by 10 spaces: n goes from 12 to 4, then 2.
  while (n >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + n - 8, sizeof word);
    if (word != kSpaces && word != 0) break;
    n -= 8;
  }
  while (n > 0 && is_blank(text[n - 1])) --n;
  return n;
}

std::string_view trim_right(std::string_view text) { return text.substr(0, trimmed_length(text)); }

std::string_view trim(std::string_view text) {
  text = trim_right(text);
  std::size_t first = 0;
  while (first < text.size() && is_blank(text[first])) ++first;
  return text.substr(first);
}

std::string pad(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string_view view(const char* text, int len) {
  // A null pointer or a length of zero or less gives an empty view, so from_fixed then returns "".
  if (text == nullptr || len <= 0) return {};
  return {text, static_cast<std::size_t>(len)};
}

std::string from_fixed(const char* text, int len) {
  std::string out(view(text, len));
  // Inner NULs become spaces here, so only spaces need trimming and the result holds no NUL.
  std::replace(out.begin(), out.end(), '\0', ' ');
  out.resize(trimmed_length(out));
  return out;
}

std::string from_fixed_answer(const char* text, int len) {
  std::string out = from_fixed(text, len);
  // A field whose first byte is blank counts as no answer at all. For example, " Y" gives "".
  if (!out.empty() && out.front() == ' ') out.clear();
  return out;
}

void to_fixed(std::string_view value, char* out, int len) {
  if (out == nullptr || len <= 0) return;
  // A longer value is cut to len, and no terminating NUL is written.
  const auto n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(len));
  std::memcpy(out, value.data(), n);
  std::memset(out + n, ' ', static_cast<std::size_t>(len) - n);
}

std::vector<std::string_view> blank_separated_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::vector<std::string> split_items(const char* items, int width, int count) {
  std::vector<std::string> out;
  if (items == nullptr || width <= 0 || count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  // The caller must supply count × width bytes. Each item keeps its padding.
  for (int i = 0; i < count; ++i)
    out.emplace_back(items + static_cast<std::size_t>(i) * static_cast<std::size_t>(width),
                     static_cast<std::size_t>(width));
  return out;
}

std::string join_items(std::span<const std::string> lines, int width, int count) {
  std::string out;
  if (width <= 0 || count <= 0) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(count));
  // Missing lines become blank items and longer lines are cut, so the result is always width ×
  // count bytes.
  for (int i = 0; i < count; ++i)
    out += pad(static_cast<std::size_t>(i) < lines.size() ? std::string_view(lines[static_cast<std::size_t>(i)]) : std::string_view{},
               static_cast<std::size_t>(width));
  return out;
}

}  // namespace fixed_text
