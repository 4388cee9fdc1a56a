/*
 * Maps a property name to the matching part of a Qt control, picked at run time by a cast to the
 * control's type. Reading and writing mirror each other: with an unknown name, a control of
 * another type or one already destroyed, a read gives a default Value and a write does nothing.
 */
#include "ui/settings/ControlPersistTarget.h"

#include "ui/QtText.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace verbilon {

Value ControlPersistTarget::persistedProperty(std::string_view name) const {
    if (name == "text") {
        if (const auto* edit = qobject_cast<const QLineEdit*>(m_control.data())) {
            return Value(fromQString(edit->text()));
        }
    }
    if (name == "checked") {
        if (const auto* box = qobject_cast<const QAbstractButton*>(m_control.data())) {
            return Value(std::int32_t{box->isChecked() ? 1 : 0});
        }
    }
    return {};
}

void ControlPersistTarget::setPersistedProperty(std::string_view name, const Value& value) {
    if (name == "text") {
        if (auto* edit = qobject_cast<QLineEdit*>(m_control.data())) {
            edit->setText(toQString(value.toText()));
        }
    }
    if (name == "checked") {
        if (auto* box = qobject_cast<QAbstractButton*>(m_control.data())) {
            // Any number but 0 checks a checkable button; reading it back gives 1.
            box->setChecked(value.toInteger() != 0);
        }
    }
}

} // namespace verbilon
