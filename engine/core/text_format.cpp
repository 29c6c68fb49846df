/*
 * Fixed-width text helpers for report columns: justifying text within a field, centring a name in
 * a 14-character heading, measuring trimmed length, and moving lists of names into and out of
 * fixed blocks or slots. Only the space counts as a blank here, so tabs are kept as text.
 * Functions that take a string by reference change it in place.
 */
#include "engine/core/text_format.h"

#include <algorithm>

#include "shared/fixed_text.h"

namespace qorv::core {

namespace {

constexpr char kBlank = ' ';

}  // namespace

// Moves the non-blank span to column 0 and blanks the freed tail without changing the string's
// size. For example, "  ab " becomes "ab   " and 2 is returned. An empty or all-blank string
// returns 0 unchanged, and blanks inside the span stay.
int LEFTJUSTIFY(std::string& text) {
  const std::size_t last = text.find_last_not_of(kBlank);
  if (last == std::string::npos) return 0;
  const std::size_t first = text.find_first_not_of(kBlank);
  const std::size_t length = last - first + 1;
  if (first > 0) {
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(first),
              text.begin() + static_cast<std::ptrdiff_t>(last + 1), text.begin());
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(length), text.end(), ' ');
  }
  return static_cast<int>(length);
}

std::string PACKLINES(std::span<const std::string> lines) {
  return fixed_text::join_items(lines, kBlockWidth, kBlockLines);
}

std::vector<std::string> UNPACKLINES(std::string_view block) {
  const std::string padded = fixed_text::pad(block, kBlockLength);
  return fixed_text::split_items(padded.data(), kBlockWidth, kBlockLines);
}

// Only the first n characters form the field; shorter text is padded out to n, and n <= 0 does
// nothing. Any code other than L or R centres the text, rounding to the left: 3 characters in a
// width of 10 start at column 3.
void JUSTIFYTEXT(std::string& text, int n, char code) {
  if (n <= 0) return;
  const auto width = static_cast<std::size_t>(n);
  if (text.size() < width) text.resize(width, ' ');
  const std::string_view field(text.data(), width);
  const std::size_t f = field.find_first_not_of(kBlank);
  if (f == std::string_view::npos) return;
  const std::size_t l = field.find_last_not_of(kBlank);
  const std::size_t w = l - f + 1;
  std::size_t start = 0;  // 0-based column of the text's first character
  if (code == 'L' || code == 'l') {
    start = 0;
  } else if (code == 'R' || code == 'r') {
    start = width - w;
  } else {
    start = (width - w) / 2;
  }
  // The piece is copied out first because `field` views the same characters that the fill then
  // erases.
  const std::string piece(field.substr(f, w));
  std::fill_n(text.begin(), width, ' ');
  std::copy(piece.begin(), piece.end(), text.begin() + static_cast<std::ptrdiff_t>(start));
}

// Also left-justifies `name` itself. A name of 1 to 8 characters is shifted right by (10 − length)
// / 2 blanks before padding to 14, so "GDP" gets 3 leading blanks and "RATE" also 3.
std::string CENTRENAME(std::string& name) {
  const int length = LEFTJUSTIFY(name);
  std::string heading = fixed_text::pad(name, 14);
  if (length > 0 && length < 9) {
    const int shift = (9 - length + 1) / 2;
    heading = fixed_text::pad(std::string(static_cast<std::size_t>(shift), ' ') + name, 14);
  }
  return heading;
}

// Leading blanks are counted, so "  ab  " gives 4.
int COPYTRIMLEN(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlank);
  return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

// Cuts `text` into pieces of k characters, with ceil(n / k) pieces (n = 25 and k = 10 give 3). It
// stores pieces `first`..final in slots, each padded to k and then to that slot's own length. With
// n = 0 it fills slots up to `last` with blanks instead. The slot range is clamped to
// 1..slots.size().
int BLANKNAMES(std::string_view text, int n, int first, int last, int k,
               std::span<std::string> slots) {
  if (k <= 0) return 0;
  n = std::max(n, 0);
  const int pieces = n / k + (n % k != 0 ? 1 : 0);
  const int final_slot = std::min<long>(n != 0 ? pieces : last, static_cast<long>(slots.size()));
  for (int i = std::max(first, 1); i <= final_slot; ++i) {
    const std::size_t from = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(k);
    const std::string_view piece =
        from < text.size() ? text.substr(from, static_cast<std::size_t>(k)) : std::string_view{};
    std::string& slot = slots[static_cast<std::size_t>(i - 1)];
    slot = fixed_text::pad(fixed_text::pad(piece, static_cast<std::size_t>(k)), slot.size());
  }
  return pieces;
}

}  // namespace qorv::core
