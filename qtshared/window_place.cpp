#include "qtshared/window_place.h"

#include <QGuiApplication>
#include <QScreen>

namespace qtshared {

namespace {

/// The title strip a user drags a window by: reachable when enough of it lies on a screen.
bool reachable(const QRect& window) {
  constexpr int kStrip = 24, kGrip = 40;
  const QRect strip(window.topLeft(), QSize(window.width(), kStrip));
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shared = strip.intersected(screen->availableGeometry());
    if (shared.width() >= kGrip && shared.height() >= kStrip / 2) return true;
  }
  return false;
}

}  // namespace

QRect place_on_screen(const settings::WindowPlace& place, QSize designed) {
  QSize size(place.width > 0 ? place.width : designed.width(), place.height > 0 ? place.height : designed.height());
  const QScreen* screen = nullptr;
  if (place.left && place.top) screen = QGuiApplication::screenAt(QRect(QPoint(*place.left, *place.top), size).center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  size = size.boundedTo(area.size());
  const QPoint centred(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
  const QRect stored(QPoint(place.left.value_or(centred.x()), place.top.value_or(centred.y())), size);
  return reachable(stored) ? stored : QRect(centred, size);
}

settings::WindowPlace place_of(const QRect& geometry) {
  return {geometry.left(), geometry.top(), geometry.width(), geometry.height()};
}

}  // namespace qtshared
