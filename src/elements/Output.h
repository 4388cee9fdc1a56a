#pragma once

#include "elements/EventDelivery.h"
#include "elements/Value.h"

#include <functional>

namespace verbilon {

// An output with at most one link. Firing calls the linked input at once and returns when it is
// done; an unlinked output, or any output while delivery is off, does nothing.
class Output {
public:
    using Input = std::function<void(const Value&)>;

    explicit Output(const EventDelivery& delivery) : m_delivery(delivery) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void link(Input input) { m_input = std::move(input); }

    void fire(const Value& value = {}) const {
        if (m_input && m_delivery.isOn()) {
            m_input(value);
        }
    }

private:
    const EventDelivery& m_delivery;
    Input m_input;
};

} // namespace verbilon
