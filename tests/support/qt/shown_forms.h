// Answers modal forms when they appear. The watcher sees each modal window's own Show
// event and then its activation, as the user sees the form come up with the keyboard
// focus, and posts the answer behind that: the answer runs once the code that showed the
// form waits in the form's event loop, whatever the machine's speed. No timer decides when.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace zv_qt_test {

class ShownForms final : public QObject {
 public:
  using Answer = std::function<void(QWidget*)>;

  /// Calls `answer` with every modal form shown (and then made active) while the watcher
  /// lives and watches.
  explicit ShownForms(Answer answer) : answer_(std::move(answer)) { QApplication::instance()->installEventFilter(this); }
  ~ShownForms() override { stop(); }
  ShownForms(const ShownForms&) = delete;
  ShownForms& operator=(const ShownForms&) = delete;

  /// Stops watching; answers already posted are dropped.
  void stop() {
    watching_ = false;
    if (QCoreApplication* app = QApplication::instance()) app->removeEventFilter(this);
  }

  /// Posts the answer to `form` as if it had just been shown: it runs once the form waits
  /// in its event loop again, unless the form has closed by then.
  void post(QWidget* form) {
    QMetaObject::invokeMethod(
        this,
        [this, form = QPointer<QWidget>(form)] {
          if (watching_ && form && form->isVisible()) answer_(form);
        },
        Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!watching_ || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || !widget->isModal()) return false;
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      shown_.push_back(widget);
    } else if (event->type() == QEvent::WindowActivate) {
      const auto it = std::find(shown_.begin(), shown_.end(), widget);
      if (it != shown_.end()) {
        shown_.erase(it);
        post(widget);
      }
    }
    return false;
  }

 private:
  Answer answer_;          ///< what the test does with a form
  bool watching_ = true;   ///< false once stopped
  std::vector<QPointer<QWidget>> shown_;  ///< forms shown and not yet active
};

}  // namespace zv_qt_test
