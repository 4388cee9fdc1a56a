/*
 * Builds a fixed row of outputs and fires one by number: with three outputs, 2 fires the last and
 * 3 none.
 */
#include "elements/IndexRouter.h"

namespace verbilon {

IndexRouter::IndexRouter(const EventDelivery& delivery, int outputCount) {
    for (int k = 0; k < outputCount; ++k) {
        m_outputs.push_back(std::make_unique<Output>(delivery));
    }
}

void IndexRouter::doRoute(const Value& index) {
    const int k = index.toInteger();
    if (k >= 0 && k < outputCount()) {
        output(k).fire();
    }
}

} // namespace verbilon
