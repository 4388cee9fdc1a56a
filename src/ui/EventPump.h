#pragma once

namespace verbilon {

// Runs every pending user-interface event and returns without waiting for new ones.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void pumpEvents() = 0;
};

} // namespace verbilon
