#pragma once

#include "text/Cp1251.h"

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

// Crossing between the core's Windows-1251 texts and Qt's strings and file names.
namespace verbilon {

inline QString toQString(std::string_view cp1251) {
    return QString::fromStdString(text::toUtf8(cp1251));
}

// Characters without a Windows-1251 form become '?'.
inline std::string fromQString(const QString& text) {
    return text::fromUtf8(text.toStdString());
}

inline std::filesystem::path toPath(const QString& name) {
    return std::filesystem::path(name.toStdU16String());
}

} // namespace verbilon
