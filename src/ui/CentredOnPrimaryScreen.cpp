#include "ui/CentredOnPrimaryScreen.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace verbilon {

std::optional<QPoint> centredOnPrimaryScreen(QSize outer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return std::nullopt;
    }
    const QRect area = screen->geometry();
    // Integer division truncates toward zero, also for a window larger than the screen.
    return QPoint(area.x() + (area.width() - outer.width()) / 2,
                  area.y() + (area.height() - outer.height()) / 2);
}

} // namespace verbilon
