/*
 * Carries SIGTERM and SIGHUP into the event loop through a non-blocking socket pair. The handler
 * writes one byte to one end; a socket notifier on the other end drains it and emits
 * quit_requested. The socket ends and the previous handlers are file-level state, so a second
 * instance made while one lives returns early with no notifier. The notifier stays disabled until
 * quit_requested gets a connection, so a byte written earlier waits in the socket.
 */
#include "app/quit_signals.h"

#include <QMetaMethod>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zelvorin {

namespace {

constexpr std::array<int, 2> kQuitSignals = {SIGTERM, SIGHUP};

/// The two ends of the pipe from the handler to the event loop; -1 when none.
int pipe_ends[2] = {-1, -1};
struct sigaction previous[kQuitSignals.size()];

void on_quit_signal(int) {
  // write may change errno in whatever code the signal interrupted, so it is restored.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipe_ends[1], &byte, 1);  // a full pipe holds one already
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (pipe_ends[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_ends) != 0) return;
  notifier_ = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
  notifier_->setEnabled(false);  // until someone listens: see connectNotify
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // Drains every byte, so several signals that come before the loop runs give one
    // quit_requested.
    while (::read(pipe_ends[0], bytes, sizeof bytes) > 0) {
    }
    Q_EMIT quit_requested();
  });
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) ::sigaction(kQuitSignals[i], &action, &previous[i]);
}

void QuitSignals::connectNotify(const QMetaMethod& signal) {
  if (notifier_ != nullptr && signal == QMetaMethod::fromSignal(&QuitSignals::quit_requested)) notifier_->setEnabled(true);
}

QuitSignals::~QuitSignals() {
  if (notifier_ == nullptr) return;
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) ::sigaction(kQuitSignals[i], &previous[i], nullptr);
  delete notifier_;
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  // Reset so that a later instance can install the handlers again.
  pipe_ends[0] = pipe_ends[1] = -1;
}

}  // namespace zelvorin
