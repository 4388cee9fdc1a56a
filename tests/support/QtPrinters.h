#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

// Readable failure messages for Qt's geometry types (found by argument-dependent lookup).
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* out) {
    *out << p.x() << ',' << p.y();
}
inline void PrintTo(const QSize& s, std::ostream* out) {
    *out << s.width() << 'x' << s.height();
}
