#pragma once

#include "ui/elements/EventDelivery.h"
#include "ui/elements/Value.h"

#include <functional>

namespace verbilon {

// A value read from one source at the moment it is needed. Unlinked, or while delivery is off,
// it reads as the type's empty value (null for a Value). Most data points carry a Value; what
// nothing reads as a tagged value travels as its own type.
template <typename Carried> class BasicDataPoint {
public:
    using Source = std::function<Carried()>;

    explicit BasicDataPoint(const EventDelivery& delivery) : m_delivery(delivery) {}
    BasicDataPoint(const BasicDataPoint&) = delete;
    BasicDataPoint& operator=(const BasicDataPoint&) = delete;

    void link(Source source) { m_source = std::move(source); }

    Carried read() const { return m_source && m_delivery.isOn() ? m_source() : Carried(); }

    // Reads the source even while delivery is off: for work that must go on with the real
    // values after the main window has closed.
    Carried readLive() const { return m_source ? m_source() : Carried(); }

private:
    const EventDelivery& m_delivery;
    Source m_source;
};

using DataPoint = BasicDataPoint<Value>;

} // namespace verbilon
