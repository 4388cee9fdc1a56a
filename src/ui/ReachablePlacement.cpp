#include "ui/ReachablePlacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <algorithm>

namespace verbilon {

namespace {

// How far a window's edge may lie off the screen, and the height of the title bar that must be
// on it: less than any desktop's caption.
constexpr int EdgeTolerance = 8;
constexpr int CaptionHeight = 16;
// A window is placed as if it were at least this large: desktops give a window of no size one.
constexpr int LeastSide = 2 * EdgeTolerance + CaptionHeight;

QRect titleBar(const QRect& outer) {
    return {outer.left() + EdgeTolerance, outer.top() + EdgeTolerance,
            std::max(1, outer.width() - 2 * EdgeTolerance), CaptionHeight};
}

// The area that shares most with the window, else the one nearest to its title bar.
QRect nearestArea(const QRect& outer, const QList<QRect>& areas) {
    const auto shared = [&outer](const QRect& area) {
        const QRect common = area.intersected(outer);
        return static_cast<qint64>(common.width()) * common.height();
    };
    const auto distance = [point = titleBar(outer).center()](const QRect& area) {
        const qint64 dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
        const qint64 dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
        return dx * dx + dy * dy;
    };
    return *std::min_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
        const qint64 sa = shared(a);
        const qint64 sb = shared(b);
        return sa != sb ? sa > sb : distance(a) < distance(b);
    });
}

} // namespace

QRect reachablePlacement(const QRect& outer, const QList<QRect>& availableAreas) {
    QRegion screens;
    for (const QRect& area : availableAreas) {
        screens += area;
    }
    if (screens.isEmpty() || screens.intersected(titleBar(outer)) == QRegion(titleBar(outer))) {
        return outer;
    }
    const QRect area = nearestArea(outer, availableAreas);
    const QSize size(std::min(outer.width(), area.width()),
                     std::min(outer.height(), area.height()));
    const QSize room = area.size() - size.expandedTo(QSize(LeastSide, LeastSide));
    return {std::clamp(outer.left(), area.left(), area.left() + std::max(0, room.width())),
            std::clamp(outer.top(), area.top(), area.top() + std::max(0, room.height())),
            size.width(), size.height()};
}

QRect reachablePlacement(const QRect& outer) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    return reachablePlacement(outer, areas);
}

} // namespace verbilon
