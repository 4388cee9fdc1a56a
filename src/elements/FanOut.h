#pragma once

#include "elements/Output.h"

#include <memory>
#include <vector>

namespace verbilon {

// Fires its outputs in numbered order, each with its own copy of the incoming value.
class FanOut {
public:
    FanOut(const EventDelivery& delivery, int outputCount) {
        for (int k = 0; k < outputCount; ++k) {
            m_outputs.push_back(std::make_unique<Output>(delivery));
        }
    }

    Output& output(int k) { return *m_outputs.at(static_cast<std::size_t>(k)); }

    void doInput(const Value& value) {
        for (const auto& output : m_outputs) {
            const Value copy = value;
            output->fire(copy);
        }
    }

private:
    std::vector<std::unique_ptr<Output>> m_outputs;
};

} // namespace verbilon
