#pragma once

#include "settings/PersistTarget.h"

#include <QPointer>
#include <QWidget>

namespace verbilon {

// Lets the settings file keep a control's value: "text" of a line edit (Windows-1251) and
// "checked" of a check box (0 or 1). Other properties are not kept.
class ControlPersistTarget : public PersistTarget {
public:
    explicit ControlPersistTarget(QWidget* control) : m_control(control) {}

    Value persistedProperty(std::string_view name) const override;
    void setPersistedProperty(std::string_view name, const Value& value) override;

private:
    QPointer<QWidget> m_control;
};

} // namespace verbilon
