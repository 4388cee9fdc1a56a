#pragma once

#include "elements/EventDelivery.h"
#include "elements/Value.h"

#include <functional>

namespace verbilon {

// A value read from one source at the moment it is needed. Unlinked, or while delivery is off,
// it reads as null.
class DataPoint {
public:
    using Source = std::function<Value()>;

    explicit DataPoint(const EventDelivery& delivery) : m_delivery(delivery) {}
    DataPoint(const DataPoint&) = delete;
    DataPoint& operator=(const DataPoint&) = delete;

    void link(Source source) { m_source = std::move(source); }

    Value read() const { return m_source && m_delivery.isOn() ? m_source() : Value(); }

    // Reads the source even while delivery is off: for work that must go on with the real
    // values after the main window has closed.
    Value readLive() const { return m_source ? m_source() : Value(); }

private:
    const EventDelivery& m_delivery;
    Source m_source;
};

} // namespace verbilon
