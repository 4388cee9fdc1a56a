#include "cli/Translation.h"

#include <clocale>

#if VERBILON_HAVE_GETTEXT
#include <libintl.h>
#endif

namespace verbilon::cli {

namespace {

[[maybe_unused]] constexpr const char* Domain = "verbilon-cli";

} // namespace

void Translation::start([[maybe_unused]] const std::filesystem::path& catalogues) {
#if VERBILON_HAVE_GETTEXT
    // Only the message language and the character type: numbers and everything else stay the
    // C locale's.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(Domain, catalogues.c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
#endif
}

std::filesystem::path Translation::cataloguesBeside(const std::filesystem::path& programDir) {
    std::error_code ignored;
    const std::filesystem::path installed = programDir.parent_path() / "share" / "locale";
    if (programDir.filename() == "bin" && std::filesystem::is_directory(installed, ignored)) {
        return installed;
    }
    return programDir / "locale";
}

const char* tr(const char* english) {
#if VERBILON_HAVE_GETTEXT
    return dgettext(Domain, english);
#else
    return english;
#endif
}

const char* trn(const char* singular, const char* plural, unsigned long n) {
#if VERBILON_HAVE_GETTEXT
    return dngettext(Domain, singular, plural, n);
#else
    return n == 1 ? singular : plural;
#endif
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char digit = i + 2 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '{' && digit >= '1' && digit <= '9' && pattern[i + 2] == '}' &&
            static_cast<std::size_t>(digit - '1') < values.size()) {
            filled += *(values.begin() + (digit - '1'));
            i += 2;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

} // namespace verbilon::cli
