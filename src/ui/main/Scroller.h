#pragma once

#include "ui/elements/DataPoint.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace verbilon {

// Scrolls a text control down by scrollLines lines: with the number of all lines that leaves its
// last line as the first visible one.
class Scroller {
public:
    explicit Scroller(const EventDelivery& delivery) : scrollLines(delivery) {}

    BasicDataPoint<std::int32_t> scrollLines;
    void linkScrollTarget(QPlainTextEdit* target) { m_target = target; }

    void doScrollToEnd(const Value& ignored = {});

private:
    QPointer<QPlainTextEdit> m_target;
};

} // namespace verbilon
