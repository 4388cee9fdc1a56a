/*
 * Finds messages by their English text in the Russian catalogue, falling back to the English, and
 * picks the language from locale strings. Values are filled in as a separate step, so a
 * translation can reorder its placeholders.
 */
#include "wording/Wording.h"

#include "wording/CatalogueData.h"

#include <algorithm>
#include <cstring>

namespace verbilon::wording {

namespace {

const CatalogueEntry* entryOf(Language language, const char* english) {
    if (language != Language::Russian) {
        return nullptr;
    }
    const Catalogue& catalogue = RussianCatalogue;
    const CatalogueEntry* end = catalogue.entries + catalogue.size;
    // The binary search relies on entries sorted by strcmp on the English text; one out of order
    // could be missed and shown in English.
    const CatalogueEntry* found = std::lower_bound(
        catalogue.entries, end, english, [](const CatalogueEntry& entry, const char* key) {
            return std::strcmp(entry.english, key) < 0;
        });
    return found != end && std::strcmp(found->english, english) == 0 ? found : nullptr;
}

bool isRussian(std::string_view name) {
    // "ru_RU.UTF-8" is cut to "ru"; a name without a separator is compared whole.
    return name.substr(0, name.find_first_of("_.@")) == "ru";
}

} // namespace

const char* say(Language language, const char* english) {
    const CatalogueEntry* entry = entryOf(language, english);
    return entry ? entry->forms[0] : english;
}

const char* sayCount(Language language, const char* singular, const char* plural, unsigned long n) {
    if (const CatalogueEntry* entry = entryOf(language, singular)) {
        return entry->forms[std::min<std::size_t>(RussianCatalogue.formFor(n), 2)];
    }
    return n == 1 ? singular : plural;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Stays '\0' when fewer than three characters remain, so pattern[i + 2] is not read past
        // the end.
        const char digit = i + 2 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '{' && digit >= '1' && digit <= '9' && pattern[i + 2] == '}' &&
            static_cast<std::size_t>(digit - '1') < values.size()) {
            // Appended values are not scanned again, and "{3}" with two values stays as written.
            filled += *(values.begin() + (digit - '1'));
            i += 2;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

Language languageAsked(std::string_view messagesLocale, std::string_view languageList) {
    // "C.UTF-8" is not caught here, so the language list still counts for it.
    if (messagesLocale.empty() || messagesLocale == "C" || messagesLocale == "POSIX") {
        return Language::English;
    }
    if (languageList.empty()) {
        return isRussian(messagesLocale) ? Language::Russian : Language::English;
    }
    while (!languageList.empty()) {
        const std::size_t colon = languageList.find(':');
        if (isRussian(languageList.substr(0, colon))) {
            return Language::Russian;
        }
        // The last entry has no colon; npos + 1 would wrap to 0 and the loop would never end.
        languageList.remove_prefix(colon == std::string_view::npos ? languageList.size()
                                                                   : colon + 1);
    }
    return Language::English;
}

} // namespace verbilon::wording
