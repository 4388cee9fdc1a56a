#pragma once

#include <QList>
#include <QRect>

namespace verbilon {

// A window's outer frame as it may be placed: unchanged while its title bar lies on the screens'
// available areas (give or take a few pixels of frame, as desktops put a window's edge off the
// screen); otherwise shrunk to the available area of the nearest screen where it is larger, and
// moved into it. A placement stored at another scale or on a screen that has since become smaller
// or gone thus never opens where the user cannot reach the title bar and its buttons.
QRect reachablePlacement(const QRect& outer, const QList<QRect>& availableAreas);

// The same for the screens of this desktop.
QRect reachablePlacement(const QRect& outer);

} // namespace verbilon
