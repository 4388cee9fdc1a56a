#pragma once

#include "elements/Output.h"

#include <memory>
#include <vector>

namespace verbilon {

// Fires output k with null for an incoming integer k; ignores k outside 0 .. n-1.
class IndexRouter {
public:
    IndexRouter(const EventDelivery& delivery, int outputCount);

    Output& output(int k) { return *m_outputs.at(static_cast<std::size_t>(k)); }
    int outputCount() const { return static_cast<int>(m_outputs.size()); }

    void doRoute(const Value& index);

private:
    std::vector<std::unique_ptr<Output>> m_outputs;
};

} // namespace verbilon
