/*
 * Stores each widget's or action's help topic as a dynamic property and, on first use, installs
 * one application-wide event filter that answers F1. topic_at resolves the topic: in a menu, the
 * highlighted action's, then the menu's own action's, then up the parent chain to the window.
 * Before showing help, the filter closes open menus.
 */
#include "app/context_help.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "qtshared/help.h"

namespace zelvorin::context_help {

namespace {

constexpr char kTopicProperty[] = "helpContext";

/// Watches the keys of every widget: F1 in a widget with a topic around it shows the topic.
class HelpKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Only an unmodified F1 on a widget is handled. Returning false passes the key on, so a widget
  // without a topic keeps its own F1 handling; returning true consumes it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const int context = topic_at(widget);
    if (context == 0) return false;
    if (qobject_cast<QMenu*>(widget) != nullptr) {
      // The menus close, as choosing an item closes them, and the topic opens over the
      // window they belong to.
      while (widget != nullptr && qobject_cast<QMenu*>(widget) != nullptr) widget = widget->parentWidget();
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    qtshared::help::show_topic(context, widget);
    return true;
  }
};

void watch_help_key() {
  // The QPointer becomes null if the filter is destroyed with its application, so a later
  // application gets a new filter. Before an application exists, only the property is stored, and
  // a later set_topic installs the filter.
  static QPointer<HelpKey> watching;
  if (!watching.isNull() || QApplication::instance() == nullptr) return;
  watching = new HelpKey(QApplication::instance());
  QApplication::instance()->installEventFilter(watching);
}

}  // namespace

void set_topic(QWidget& widget, int context) {
  watch_help_key();
  widget.setProperty(kTopicProperty, context);
}

void set_topic(QAction& action, int context) {
  watch_help_key();
  action.setProperty(kTopicProperty, context);
}

int topic_at(const QWidget* widget) {
  if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
    for (const QAction* action : {menu->activeAction(), menu->menuAction()}) {
      const int context = action != nullptr ? action->property(kTopicProperty).toInt() : 0;
      if (context != 0) return context;
    }
  }
  // The walk stops after the first window widget, so a dialog never shows the topic of the window
  // that opened it.
  for (const QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
    const int context = w->property(kTopicProperty).toInt();
    if (context != 0) return context;
  }
  return 0;
}

}  // namespace zelvorin::context_help
