#pragma once

#include "ui/EventPump.h"

#include <functional>

namespace verbilon::test {

// Counts the times events are let run, and can act on a given one.
class RecordingPump : public EventPump {
public:
    void pumpEvents() override {
        ++calls;
        if (onPump) {
            onPump(calls);
        }
    }
    int calls = 0;
    std::function<void(int)> onPump;
};

} // namespace verbilon::test
