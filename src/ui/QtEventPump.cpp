/*
 * Hands the calling thread's pending events to Qt, then returns.
 */
#include "ui/QtEventPump.h"

#include <QCoreApplication>

namespace verbilon {

void QtEventPump::pumpEvents() {
    QCoreApplication::processEvents();
}

} // namespace verbilon
