#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

namespace verbilon {

// Where a window of the given outer size stands centred on the primary screen (its full area,
// not the work area), each quotient taken toward zero; nothing when there is no screen.
std::optional<QPoint> centredOnPrimaryScreen(QSize outer);

} // namespace verbilon
