/*
 * Fits a path into a byte budget by keeping its start and end around "...", and builds a sentence
 * whose path takes only the room its words leave. `sentence_with_path` gives `shortened_path` the
 * width minus the lengths of the text before and after.
 */
#include "engine/core/path_in_message.h"

namespace qorv::core {

namespace {

constexpr std::string_view kEllipsis = "...";

/// True for the second to fourth bytes of a UTF-8 character.
bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string shortened_path(std::string_view path, std::size_t room) {
  if (path.size() <= room) return std::string(path);
  if (room <= kEllipsis.size()) return std::string(kEllipsis);
  const std::size_t keep = room - kEllipsis.size();
  // The start gets the odd byte. Example: a 20-byte path in room 10 keeps 7, so head is 4 and tail
  // starts at 17, giving 4 + 3 + 3 = 10 bytes.
  std::size_t head = keep - keep / 2;
  std::size_t tail = path.size() - keep / 2;
  while (head > 0 && continues_character(path[head])) --head;
  while (tail < path.size() && continues_character(path[tail])) ++tail;
  std::string out(path.substr(0, head));
  out += kEllipsis;
  out += path.substr(tail);
  return out;
}

std::string sentence_with_path(std::string_view before, std::string_view path, std::string_view after,
                               std::size_t width) {
  const std::size_t words = before.size() + after.size();
  std::string out(before);
  // When the words take the whole width, room is 0 and the path becomes "...".
  out += shortened_path(path, width > words ? width - words : 0);
  out += after;
  return out;
}

}  // namespace qorv::core
