// A write past the file-size limit (`ulimit -f`, RLIMIT_FSIZE) sends the writer SIGXFSZ,
// whose default action ends the process on the spot: unsaved work lost, half-written
// temporary files left behind. A program that ignores the signal sees the write fail with
// EFBIG instead, and reports it ("File too large") as any other failed write, keeping the
// file it would have replaced.
#pragma once

#include <signal.h>

namespace file_size_signal {

/// Called first thing by each program (not by the libraries, which leave the process's
/// signals to the program that loads them).
inline void ignore() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace file_size_signal
