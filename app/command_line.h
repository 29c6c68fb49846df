// The program's command line: the words after the program's name, which name a data file
// to open at start.
#pragma once

#include <QStringList>

namespace zelvorin {

/// Arguments 1..argc-1 of `argv` (Qt's own options already taken out by the application
/// object), each decoded from its raw bytes as the file system encodes names, so that a
/// name that is not valid UTF-8 still names its file.
QStringList command_line_words(int argc, const char* const* argv);

}  // namespace zelvorin
