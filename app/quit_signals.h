// SIGTERM and SIGHUP (a desktop logout, a closed terminal) brought to the main thread as a
// Qt signal, so that the program can quit as from its menu instead of dying where it
// stands with its settings unwritten and its temporary folder left behind.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zelvorin {

/// While it lives, SIGTERM and SIGHUP emit `quit_requested` from the event loop (the
/// handler only writes a byte to a pipe, which is all a signal handler may safely do).
/// It is made before anything the program must clean up exists; a signal caught before
/// anything is connected to `quit_requested` waits in the pipe and is delivered once
/// something is. One at a time; the handlers in force before come back when it goes.
class QuitSignals : public QObject {
  Q_OBJECT

 public:
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 Q_SIGNALS:
  void quit_requested();

 protected:
  void connectNotify(const QMetaMethod& signal) override;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zelvorin
