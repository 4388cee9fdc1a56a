/*
 * Converts a value to an integer or a text whatever kind it holds; null gives 0 or an empty text.
 */
#include "ui/elements/Value.h"

#include "text/Numbers.h"

#include <charconv>

namespace verbilon {

std::int32_t Value::toInteger() const {
    if (isInteger()) {
        return std::get<std::int32_t>(m_data);
    }
    if (isText()) {
        return text::parseInteger(std::get<std::string>(m_data));
    }
    if (isReal()) {
        return text::roundHalfEven32(std::get<double>(m_data));
    }
    return 0;
}

std::string Value::toText() const {
    if (isText()) {
        return std::get<std::string>(m_data);
    }
    if (isInteger()) {
        return std::to_string(std::get<std::int32_t>(m_data));
    }
    if (isReal()) {
        char buffer[64];
        // Gives the shortest digits that read back as the same double, whatever the locale: 0.1
        // gives "0.1". The buffer holds any double.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(m_data));
        return std::string(buffer, result.ptr);
    }
    return {};
}

} // namespace verbilon
