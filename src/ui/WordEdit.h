#pragma once

#include "elements/Output.h"

#include <QLineEdit>

namespace verbilon {

// The add-word window's edit box: Enter (either key) fires onEnter with the text as typed, in
// Windows-1251, then empties the box unless something replaced its text meanwhile. The key goes
// no further.
class WordEdit : public QLineEdit {
    Q_OBJECT

public:
    WordEdit(const EventDelivery& delivery, QWidget* parent = nullptr);

    Output onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_clearPending = false;
};

} // namespace verbilon
