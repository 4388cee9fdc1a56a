#pragma once

namespace verbilon {

// The program-wide switch: while it is off, outputs reach nobody and data reads yield null.
// One instance is owned by the main window object and handed to every element it builds.
class EventDelivery {
public:
    bool isOn() const { return m_on; }
    void switchOn() { m_on = true; }
    void switchOff() { m_on = false; }

private:
    bool m_on = false;
};

} // namespace verbilon
