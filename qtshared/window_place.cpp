/*
 * Turns a stored window place into geometry on a screen. place_on_screen picks the screen, bounds
 * the size by its free area less the frame, and keeps the stored corner only when reachable finds
 * the frame's top strip on some screen. frame_of measures the frame to pass in, and place_of gives
 * the geometry back as a place to store.
 */
#include "qtshared/window_place.h"

#include <QGuiApplication>
#include <QScreen>

namespace qtshared {

namespace {

/// The strip at the top of a window's frame a user drags it by: reachable when its top
/// row lies on a screen with enough of its width.
bool reachable(const QRect& framed) {
  constexpr int kStrip = 24, kGrip = 40;
  const QRect strip(framed.topLeft(), QSize(framed.width(), kStrip));
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shared = strip.intersected(screen->availableGeometry());
    // The equal tops require the strip's very top row on the screen, so a title bar above a
    // screen's top edge is refused.
    if (shared.width() >= kGrip && shared.top() == strip.top()) return true;
  }
  return false;
}

}  // namespace

QRect place_on_screen(const settings::WindowPlace& place, QSize designed, const QMargins& frame) {
  QSize size(place.width > 0 ? place.width : designed.width(), place.height > 0 ? place.height : designed.height());
  const QScreen* screen = nullptr;
  if (place.left && place.top) screen = QGuiApplication::screenAt(QRect(QPoint(*place.left, *place.top), size).center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect room = area.marginsRemoved(frame);
  size = size.boundedTo(room.size());
  // A room 1000 wide at x 10 and a width of 600 give x = 10 + 400 / 2 = 210.
  const QPoint centred(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2);
  const QRect stored(QPoint(place.left.value_or(centred.x()), place.top.value_or(centred.y())), size);
  return reachable(stored.marginsAdded(frame)) ? stored : QRect(centred, size);
}

QMargins frame_of(const QRect& frame_geometry, const QRect& geometry) {
  return {geometry.left() - frame_geometry.left(), geometry.top() - frame_geometry.top(),
          frame_geometry.right() - geometry.right(), frame_geometry.bottom() - geometry.bottom()};
}

settings::WindowPlace place_of(const QRect& geometry) {
  return {geometry.left(), geometry.top(), geometry.width(), geometry.height()};
}

}  // namespace qtshared
