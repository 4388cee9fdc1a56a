#pragma once

#include "ui/ChildWindow.h"
#include "ui/elements/Output.h"

namespace verbilon {

class EnterEdit;

// The window in which the user types words for the dictionary, one at a time. Not modal.
class AddWordWindow : public ChildWindow {
    Q_OBJECT

public:
    AddWordWindow(const EventDelivery& delivery, QWidget* owner);

    // The text of the edit box as typed (Windows-1251), once for every Enter.
    Output onWordEntered;

    // Shows the window in front with the focus in its edit box; again when already shown.
    void doShowWindow(const Value& ignored = {});

private:
    EnterEdit* m_wordEdit;
};

} // namespace verbilon
