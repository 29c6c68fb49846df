/*
 * Collects the arguments after the program's name as file-system-decoded strings, stopping at a
 * null argv or entry.
 */
#include "app/command_line.h"

#include <QFile>

namespace zelvorin {

QStringList command_line_words(int argc, const char* const* argv) {
  QStringList words;
  for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) words << QFile::decodeName(argv[i]);
  return words;
}

}  // namespace zelvorin
