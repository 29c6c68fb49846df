// help-topic: prints the title of a help topic as the program's Help menu finds it, in the
// help file beside the program, so that a test can start it as the program is started
// (through PATH, from any folder). usage: help-topic CONTEXT
#include <charconv>
#include <cstring>
#include <iostream>

#include "qtshared/help.h"

int main(int argc, char** argv) {
  int context = 0;
  if (argc != 2 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), context).ec != std::errc()) {
    std::cerr << "usage: help-topic CONTEXT\n";
    return 2;
  }
  const auto topic = qtshared::help::find_topic(context);
  if (!topic) {
    std::cout << "no topic " << context << " in " << qtshared::help::file().string() << "\n";
    return 1;
  }
  std::cout << topic->title << "\n";
  return 0;
}
