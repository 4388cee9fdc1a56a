#pragma once

#include "ui/EventPump.h"

namespace verbilon {

// Runs the pending Qt events. A quit requested meanwhile ends the message loop only once the
// caller has returned to it.
class QtEventPump : public EventPump {
public:
    void pumpEvents() override;
};

} // namespace verbilon
