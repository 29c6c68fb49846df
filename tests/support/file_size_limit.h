// Runs a piece of a test in a child process whose files cannot grow past a given size
// (RLIMIT_FSIZE), as on a file system with that much room left: the child starts as the
// programs that load the engine do, so every write past the limit fails with EFBIG. No privilege and no mount is needed, and the superuser is bound
// by the limit as anyone else.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "shared/file_size_signal.h"

namespace zv_test {

/// Runs `body` in a forked child with files limited to `bytes`, and returns what it
/// returned (by convention empty when all held, else what went wrong). The child's
/// changes (files aside) do not reach the caller.
inline std::string with_file_size_limit(rlim_t bytes, const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(pipe_ends[0]);
    file_size_signal::ignore();  // as the programs that load the engine do at start
    const rlimit limit{bytes, bytes};
    std::string said = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? body() : "setrlimit failed";
    for (std::size_t at = 0; at < said.size();) {
      const ssize_t n = ::write(pipe_ends[1], said.data() + at, said.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the child ended abnormally: " + said;
  return said;
}

}  // namespace zv_test
