// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace zorvat {

// Places a top-level window by its outer frame (position and size with title bar and
// borders), as the settings file stores it. The frame is known only once the window manager
// has framed the window, so the client size is corrected then; without a frame (offscreen,
// a bare X server) outer and client size are the same. Without the correction a window would
// grow by its title bar at every start.
void setOuterGeometry(QWidget* window, const QRect& outer);

// Where a window with this stored outer frame goes on screens with these available areas:
// each side at most what the screens span together (and at least kSmallestSide), and, when
// less than kSmallestSide × kSmallestSide of it would be on any screen, moved onto the
// first one, as far as it must. Any int values are safe, however absurd.
inline constexpr int kSmallestSide = 32;
QRect onScreens(int left, int top, int width, int height, const QList<QRect>& screens);

// Where a new window of this outer size goes: centred on its owner's outer frame, then moved,
// and shrunk where it is bigger, so that all of it lies within the area, title bar included.
// Centred on a small window near a corner, it would start off the screen.
QRect besideOwner(QSize outer, const QRect& owner, const QRect& area);

// The areas that the screens now leave to windows (without task bars and docks).
QList<QRect> availableScreens();

// The outer frame as it is now, for writing back.
QRect outerGeometry(const QWidget* window);

} // namespace zorvat
