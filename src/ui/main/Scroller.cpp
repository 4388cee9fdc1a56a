#include "ui/main/Scroller.h"

#include <QScrollBar>
#include <algorithm>

namespace verbilon {

void Scroller::doScrollToEnd(const Value&) {
    if (!m_target) {
        return;
    }
    // With delivery off the data point reads 0: no scrolling.
    const std::int32_t lines = scrollLines.read();
    QScrollBar* bar = m_target->verticalScrollBar();
    const qint64 wanted = static_cast<qint64>(bar->value()) + lines;
    bar->setValue(static_cast<int>(std::clamp<qint64>(wanted, bar->minimum(), bar->maximum())));
}

} // namespace verbilon
