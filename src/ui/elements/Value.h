#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace verbilon {

// What travels on a link or is read from a data point: null, a 32-bit integer, a Windows-1251
// text or a real.
class Value {
public:
    Value() = default;
    Value(std::int32_t integer) : m_data(integer) {}
    Value(std::string text) : m_data(std::move(text)) {}
    Value(const char* text) : m_data(std::string(text)) {}
    Value(double real) : m_data(real) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isInteger() const { return std::holds_alternative<std::int32_t>(m_data); }
    bool isText() const { return std::holds_alternative<std::string>(m_data); }
    bool isReal() const { return std::holds_alternative<double>(m_data); }

    std::int32_t toInteger() const;
    std::string toText() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::int32_t, std::string, double> m_data;
};

} // namespace verbilon
