/*
 * Checks the texts the program shows: which language the environment asks for, how messages are
 * looked up and counted, and how failures become sentences. The functions under test are handed
 * the language as an argument, so both languages are checked in one run without touching the
 * process's locale. Failures are built by hand as data, with a reason, a path and an error code,
 * and the whole sentence is compared, so a change of wording or punctuation has to be made here
 * too.
 */
#include "wording/Wording.h"

#include "engine/StoreResult.h"
#include "files/InputFile.h"
#include "settings/ProfileFailure.h"
#include "wording/FailureText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace verbilon::wording {
namespace {

struct LocaleCase {
    const char* name;
    const char* messagesLocale;
    // Languages in order of preference, separated by colons; empty stands for no list.
    const char* languageList;
    Language asked;
};

class LanguageAsked : public ::testing::TestWithParam<LocaleCase> {};

// As gettext reads the environment: the plain C locale speaks English whatever LANGUAGE says;
// otherwise LANGUAGE's first language that has a catalogue, else the locale's own language.
TEST_P(LanguageAsked, FollowsGettextsRules) {
    EXPECT_EQ(languageAsked(GetParam().messagesLocale, GetParam().languageList), GetParam().asked);
}

// "C.UTF-8" is not the plain C locale, so a list counts there. In "en:ru_RU" English is passed
// over for want of a catalogue, and ru_RU is matched by its language alone, as is ru_UA@euro. A
// list with no usable language does not fall back to the locale: "de" under ru_RU gives English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageAsked,
    ::testing::Values(LocaleCase{"PlainC", "C", "ru", Language::English},
                      LocaleCase{"Posix", "POSIX", "ru", Language::English},
                      LocaleCase{"CUtf8WithList", "C.UTF-8", "ru:en", Language::Russian},
                      LocaleCase{"CUtf8Alone", "C.UTF-8", "", Language::English},
                      LocaleCase{"RussianLocale", "ru_RU.UTF-8", "", Language::Russian},
                      LocaleCase{"ListOverLocale", "ru_RU.UTF-8", "de", Language::English},
                      LocaleCase{"EnglishHasNoCatalogue", "en_US.UTF-8", "en:ru_RU",
                                 Language::Russian},
                      LocaleCase{"Modifier", "ru_UA@euro", "", Language::Russian},
                      LocaleCase{"OtherLanguage", "de_DE.UTF-8", "", Language::English}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Catalogue, CountsAsRussianDoes) {
    // The number goes in twice: n picks the plural form and its text fills {1}.
    const auto words = [](unsigned long n) {
        return fill(sayCount(Language::Russian, "{1} words", "{1} words", n), {std::to_string(n)});
    };
    EXPECT_EQ(words(1), "1 слово");
    EXPECT_EQ(words(3), "3 слова");
    EXPECT_EQ(words(5), "5 слов");
    // 11 to 14 take the form of 5 although they end in 1 to 4, while 21 and 22 go by their last
    // digit. The last two digits decide, so 111 counts like 11.
    EXPECT_EQ(words(11), "11 слов");
    EXPECT_EQ(words(14), "14 слов");
    EXPECT_EQ(words(21), "21 слово");
    EXPECT_EQ(words(22), "22 слова");
    EXPECT_EQ(words(111), "111 слов");
    EXPECT_EQ(fill(sayCount(Language::English, "{1} word", "{1} words", 1), {"1"}), "1 word");
    EXPECT_EQ(fill(sayCount(Language::English, "{1} word", "{1} words", 2), {"2"}), "2 words");
}

// A lookup that fails returns the English text it was given, so a missing translation still leaves
// a readable message.
TEST(Catalogue, AMessageItLacksStaysEnglish) {
    EXPECT_STREQ(say(Language::Russian, "no such message"), "no such message");
    EXPECT_STREQ(say(Language::English, "no such file"), "no such file");
    EXPECT_STREQ(say(Language::Russian, "no such file"), "файл не найден");
}

struct ReasonCase {
    const char* name;
    std::error_code error;
    // Strings rather than literals, because the last case builds its text from a number at run
    // time.
    std::string english;
    std::string russian;
};

class SystemReason : public ::testing::TestWithParam<ReasonCase> {};

// One wording of the system's reasons for both front ends, in the program's own words.
TEST_P(SystemReason, IsWordedOnceInEachLanguage) {
    EXPECT_EQ(systemErrorText(Language::English, GetParam().error), GetParam().english);
    EXPECT_EQ(systemErrorText(Language::Russian, GetParam().error), GetParam().russian);
}

// One code is the input layer's own, not one of std::errc, and is worded in the same way. A broken
// pipe has no wording of its own and shows its number instead; that number is taken from EPIPE
// because its value belongs to the platform.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemReason,
    ::testing::Values(ReasonCase{"Missing",
                                 std::make_error_code(std::errc::no_such_file_or_directory),
                                 "no such file", "файл не найден"},
                      ReasonCase{"Folder", std::make_error_code(std::errc::is_a_directory),
                                 "it is a folder", "это папка, а не файл"},
                      ReasonCase{"NotRegular", InputFile::notARegularFile(),
                                 "it is not a regular file", "это не обычный файл"},
                      ReasonCase{"Denied", std::make_error_code(std::errc::permission_denied),
                                 "permission denied", "нет права доступа"},
                      ReasonCase{"Links",
                                 std::make_error_code(std::errc::too_many_symbolic_link_levels),
                                 "too many symbolic links", "слишком много символических ссылок"},
                      ReasonCase{"Full", std::make_error_code(std::errc::no_space_on_device),
                                 "no room on the disk", "на диске нет места"},
                      ReasonCase{"Other", std::make_error_code(std::errc::broken_pipe),
                                 "system error " + std::to_string(EPIPE),
                                 "системная ошибка " + std::to_string(EPIPE)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The command line gives the system's reason after the failures that have one; the window words
// the failure alone.
TEST(StoreFailure, TheSystemsReasonFollowsWhereAsked) {
    StoreResult result;
    result.failure = StoreResult::Failure::NotWritten;
    // The path has a folder, yet the expected texts hold only the file's name.
    result.path = std::filesystem::path(u8"d/К.txt");
    result.error = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(storeFailureText(Language::English, result, true),
              "the file \"К.txt\" could not be written: no room on the disk");
    EXPECT_EQ(storeFailureText(Language::Russian, result, true),
              "не удалось записать в файл «К.txt»: на диске нет места");
    // Without the reason the colon goes as well, so the sentence can stand alone.
    EXPECT_EQ(storeFailureText(Language::Russian, result, false),
              "не удалось записать в файл «К.txt»");
    // The error code set above is still there and the reason is asked for, but this failure says
    // everything itself and leaves the code out.
    result.failure = StoreResult::Failure::IsAFolder;
    EXPECT_EQ(storeFailureText(Language::English, result, true),
              "\"К.txt\" is a folder, not a file");
}

// The settings layer says what failed as data; the words name the key, or the whole file with the
// system's separators.
TEST(ProfileFailureText, NamesTheKeyOrTheFile) {
#ifdef _WIN32
    // The failure below spells its path with a slash on both platforms; only the text shown
    // differs.
    constexpr const char* Shown = "cfg\\settings.ini";
#else
    constexpr const char* Shown = "cfg/settings.ini";
#endif
    // The key's name is left empty here, and the sentence names the file by its whole path, unlike
    // the store's failures above.
    ProfileFailure failure{ProfileFailure::Reason::NotWritten,
                           "cfg/settings.ini",
                           {},
                           std::make_error_code(std::errc::read_only_file_system)};
    EXPECT_EQ(profileFailureText(Language::Russian, failure),
              "Не удалось записать «" + std::string(Shown) +
                  "»: файловая система доступна только для чтения");
    EXPECT_EQ(profileFailureText(Language::English, failure),
              "\"" + std::string(Shown) + "\" could not be written: the file system is read-only");
    // Path and error code stay as they were; for this reason the sentence uses the key alone.
    failure.reason = ProfileFailure::Reason::LineBreakInValue;
    failure.name = "k";
    EXPECT_EQ(profileFailureText(Language::Russian, failure),
              "Значение ключа «k» содержит перевод строки");
}

} // namespace
} // namespace verbilon::wording
