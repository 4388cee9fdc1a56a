#pragma once

#include "ui/MessageHost.h"

class QWidget;

namespace verbilon {

class DesktopServices;

// The engine's messages as desktop message boxes, owned by the active window or, when the program
// has none, by the given owner.
class QtMessageHost : public MessageHost {
public:
    QtMessageHost(DesktopServices& desktop, QWidget* owner) : m_desktop(desktop), m_owner(owner) {}

    void showMessageBox(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;

private:
    DesktopServices& m_desktop;
    QWidget* m_owner;
};

} // namespace verbilon
