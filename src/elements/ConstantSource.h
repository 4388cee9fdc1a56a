#pragma once

#include "elements/Output.h"

namespace verbilon {

// Fires a fixed value on any input.
class ConstantSource {
public:
    ConstantSource(const EventDelivery& delivery, Value value)
        : onValue(delivery), m_value(std::move(value)) {}

    Output onValue;

    void doEmit(const Value& /*ignored*/) { onValue.fire(m_value); }

private:
    Value m_value;
};

} // namespace verbilon
