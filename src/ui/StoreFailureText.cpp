/*
 * Takes the Russian wording of a store result or a system error and converts it from UTF-8 to the
 * window's Windows-1251.
 */
#include "ui/StoreFailureText.h"

#include "text/Cp1251.h"
#include "wording/FailureText.h"

namespace verbilon {

std::string storeFailureText(const StoreResult& result) {
    return text::fromUtf8(wording::storeFailureText(wording::Language::Russian, result, false));
}

std::string systemErrorText(std::error_code error) {
    return text::fromUtf8(wording::systemErrorText(wording::Language::Russian, error));
}

} // namespace verbilon
