#pragma once

#include "elements/Value.h"

#include <string_view>

namespace verbilon {

// A window or control whose properties a PersistBinding stores: "left", "top", "width", "height",
// "windowsstate" (integers), "text" (text), "checked" (boolean as 0/1).
class PersistTarget {
public:
    virtual ~PersistTarget() = default;
    // Null when the target has no such property.
    virtual Value persistedProperty(std::string_view name) const = 0;
    virtual void setPersistedProperty(std::string_view name, const Value& value) = 0;
};

} // namespace verbilon
