#pragma once

#include "engine/EventPump.h"
#include "engine/MessageHost.h"

#include <ostream>

namespace verbilon {

// The host operations without a window: a message goes to the error stream, and there are no
// events to pump.
class ConsoleHost : public MessageHost, public EventPump {
public:
    explicit ConsoleHost(std::ostream& err) : m_err(err) {}

    void showMessageBox(const std::string& text, const std::string& caption) override;
    void pumpEvents() override {}

private:
    std::ostream& m_err;
};

} // namespace verbilon
