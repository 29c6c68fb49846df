// The message for work that cannot have the memory it needs, alike wherever it is shown:
// the engine's computations, the dialog library's forms and the program's windows.
#pragma once

#include <string_view>

namespace memory_message {

inline constexpr std::string_view kText = " There is not enough memory to carry out computations! ";

}  // namespace memory_message
