// A position or count the engine holds as an int, as a container's index: v[at(i)].
#pragma once

#include <cstddef>

namespace zv_test {

inline std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace zv_test
