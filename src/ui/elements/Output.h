#pragma once

#include "ui/elements/EventDelivery.h"
#include "ui/elements/Value.h"

#include <functional>

namespace verbilon {

// An output with at most one link. Firing calls the linked input at once and returns when it is
// done; an unlinked output, or any output while delivery is off, does nothing. Most outputs carry
// a Value; an engine's result travels as its own type.
template <typename Carried> class BasicOutput {
public:
    using Input = std::function<void(const Carried&)>;

    explicit BasicOutput(const EventDelivery& delivery) : m_delivery(delivery) {}
    BasicOutput(const BasicOutput&) = delete;
    BasicOutput& operator=(const BasicOutput&) = delete;

    void link(Input input) { m_input = std::move(input); }

    void fire(const Carried& value = {}) const {
        if (m_input && m_delivery.isOn()) {
            m_input(value);
        }
    }

private:
    const EventDelivery& m_delivery;
    Input m_input;
};

using Output = BasicOutput<Value>;

} // namespace verbilon
