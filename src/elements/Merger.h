#pragma once

#include "elements/Output.h"

namespace verbilon {

// Passes whatever arrives on any of its inputs to its one output.
class Merger {
public:
    explicit Merger(const EventDelivery& delivery) : onValue(delivery) {}

    Output onValue;

    void doInput(const Value& value) { onValue.fire(value); }
};

} // namespace verbilon
