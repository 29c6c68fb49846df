// F1 in the program's windows and dialogs. A window, dialog or box with a help topic names
// it once with `set_topic`; F1 pressed anywhere in it then shows the topic of the nearest
// named widget around the keyboard focus, up to its window, so a box with a topic of its
// own (a word list) shows that one and every other box the window's. In an open menu, F1
// shows the topic of the highlighted item, else the menu's own.
#pragma once

class QAction;
class QWidget;

namespace zelvorin::context_help {

/// F1 in `widget` and its children, short of a named child, shows help topic `context`
/// (0: none).
void set_topic(QWidget& widget, int context);

/// F1 while `action` is highlighted in its menu (or, for a submenu's action, anywhere in
/// that submenu) shows help topic `context`.
void set_topic(QAction& action, int context);

/// The topic F1 shows in `widget`: its own or that of the nearest named widget containing
/// it in the same window, and in a menu that of its highlighted item or its own; 0 when
/// none is named.
int topic_at(const QWidget* widget);

}  // namespace zelvorin::context_help
