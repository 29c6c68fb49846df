// The address space a test process holds, for tests that run a piece of work in a child
// process given little more than that (RLIMIT_AS), as on a machine short of memory.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace zv_test {

/// Bytes of address space the process holds.
inline std::size_t address_space_in_use() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace zv_test
