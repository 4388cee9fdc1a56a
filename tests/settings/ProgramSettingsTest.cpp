/*
 * Checks how ProgramSettings reads and writes its ini file, using a real file in a temporary
 * folder. Expected texts are UTF-8 literals: the fixture encodes them to Windows-1251 on the way
 * to disk and decodes the file again for comparison. Reading cases sit in one table, where a
 * callback fetches a single setting from the values read and turns it into text. Writing tests
 * pass stored values to write, then compare the file's text or read the values back. An empty
 * optional from write means success; otherwise it holds the failure to be worded.
 */
#include "settings/ProgramSettings.h"

#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestText.h"
#include "text/Cp1251.h"
#include "wording/FailureText.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace verbilon {
namespace {

using test::cp;
using test::readBytes;
using test::writeBytes;

class ProgramSettingsTest : public ::testing::Test {
protected:
    // The Cyrillic name goes through utf8Path, and it has to match the file ProgramSettings opens,
    // or the texts prepared by writeIni would never be read.
    std::filesystem::path iniPath() const {
        return m_folder.path() / verbilon::test::utf8Path("Параметры.ini");
    }
    // The file from UTF-8 text, stored as Windows-1251 like the program's own.
    void writeIni(std::string_view utf8) const { writeBytes(iniPath(), cp(utf8)); }
    // Decoding changes the letters only, so the expected literals spell out every \r\n and a
    // changed line end fails the comparison.
    std::string readIni() const { return text::toUtf8(readBytes(iniPath())); }

    // Must stay declared above m_settings, whose initializer calls m_folder.path(); members are
    // initialized in order of declaration.
    test::TempFolder m_folder;
    const ProgramSettings m_settings = ProgramSettings::in(m_folder.path());
};

// --- reading ---------------------------------------------------------------------------------

std::string shown(std::int32_t n) {
    // The shown overloads bring numbers, ticks and texts to one string type, so a single table can
    // hold cases of all three kinds.
    return std::to_string(n);
}
std::string shown(bool b) {
    return b ? "ticked" : "clear";
}
std::string shown(const std::string& text) {
    // Takes Windows-1251 bytes. Pass a std::string: a bare char pointer would choose the bool
    // overload, because that conversion ranks above building a string.
    return text::toUtf8(text);
}

using Reading = std::function<std::string(const ProgramSettings::Values&)>;

// The setting read from the file with `current` as the value it has now.
template <typename T, typename Current>
Reading reading(const Setting<T>& setting, Current current) {
    // The setting is captured by reference and must outlive the returned function, which the test
    // table keeps until its case runs. The current value is copied, so a temporary is fine there.
    return [&setting, current](const ProgramSettings::Values& values) {
        return shown(values.get(setting, current));
    };
}

// One row of the reading table. The name also becomes part of the GoogleTest test name, so it must
// be unique and free of spaces and punctuation.
struct ReadCase {
    const char* name;
    const char* file; // UTF-8
    Reading read;
    const char* expected; // UTF-8
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class Read : public ProgramSettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Read, ReadsTheKeyByTheKindOfItsValue) {
    writeIni(GetParam().file);
    EXPECT_EQ(GetParam().read(m_settings.read()), GetParam().expected);
}

Reading width() {
    return reading(settings::WindowWidth, 650);
}
// The default of this setting is clear, so a missing or empty key that yields "ticked" for a
// current value of true shows that the passed value wins over the default.
Reading lowerCaseWith(bool current) {
    return reading(settings::LowerCase, current);
}
Reading chars() {
    return reading(settings::WordChars, cp("абв"));
}

// Numbers are taken from their leading digits: " +12px " gives 12, and "abc" gives 0. Booleans
// follow the same reading, so 2 ticks and "abc" clears. An empty value keeps the current one for
// numbers and booleans, but for text it is a real value and gives an empty string. Section and key
// names match in any letter case, Cyrillic included, and the same key under a neighbouring section
// is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Read,
    ::testing::Values(
        ReadCase{"Integer", "[Форма]\r\nWidth=800\r\n", width(), "800"},
        ReadCase{"NegativeInteger", "[Форма]\r\nleft=-4", reading(settings::WindowLeft, 315), "-4"},
        ReadCase{"IntegerWithoutDigitsIsZero", "[Форма]\r\nWidth=abc\r\n", width(), "0"},
        ReadCase{"IntegerByItsLeadingDigits", "[Форма]\r\nWidth= +12px \r\n", width(), "12"},
        ReadCase{"EmptyIntegerKeepsCurrent", "[Форма]\r\nWidth=\r\n", width(), "650"},
        ReadCase{"MissingIntegerKeepsCurrent", "[Форма]\r\nHeight=1\r\n", width(), "650"},
        ReadCase{"SectionInCapitalsOthersIgnored",
                 "[Другое]\r\nWidth=1\r\n[ФОРМА]\r\nwidth=800\r\n[Настройки]\r\nWidth=2\r\n",
                 width(), "800"},
        ReadCase{"KeyOfAnotherSectionIsMissing", "[Настройки]\r\nWidth=800\r\n", width(), "650"},
        ReadCase{"WindowState", "[Форма]\r\nWS=2\r\n", reading(settings::WindowState, 0), "2"},
        ReadCase{"BooleanTwoTicks", "[НАСТРОЙКИ]\r\nприводить к нижнему регистру=2\r\n",
                 lowerCaseWith(false), "ticked"},
        ReadCase{"BooleanAbcClears", "[Настройки]\r\nприводить к нижнему регистру=abc\r\n",
                 lowerCaseWith(true), "clear"},
        ReadCase{"BooleanZeroClears", "[Настройки]\r\nПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ=0\r\n",
                 lowerCaseWith(true), "clear"},
        ReadCase{"MissingBooleanKeepsTicked", "[Настройки]\r\nдругой=1\r\n", lowerCaseWith(true),
                 "ticked"},
        ReadCase{"EmptyBooleanKeepsTicked", "[Настройки]\r\nприводить к нижнему регистру=\r\n",
                 lowerCaseWith(true), "ticked"},
        ReadCase{"EmptyTextIsEmpty", "[Настройки]\r\nсимволы=\r\n", chars(), ""},
        ReadCase{"MissingTextKeepsCurrent", "[Настройки]\r\nдругой=1\r\n", chars(), "абв"},
        ReadCase{"TextUnquotedAndTrimmed", "[Настройки]\r\nСимволы =  \"ёЁ№\"  \r\n", chars(),
                 "ёЁ№"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProgramSettingsTest, WithoutAFileEveryValueIsItsDefault) {
    const ProgramSettings::Values stored = m_settings.read();
    EXPECT_EQ(stored.get(settings::WindowLeft), 20);
    EXPECT_EQ(stored.get(settings::WindowTop), 105);
    EXPECT_EQ(stored.get(settings::WindowWidth), 650);
    EXPECT_EQ(stored.get(settings::WindowHeight), 370);
    EXPECT_EQ(stored.get(settings::WindowState), 0);
    EXPECT_EQ(text::toUtf8(stored.get(settings::WordChars)),
              "ёйцукенгшщзхъфывапролджэячсмитьбюЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"
              "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM");
    // One byte per letter in Windows-1251: 66 Cyrillic and 52 Latin letters make 118.
    EXPECT_EQ(stored.get(settings::WordChars).size(), 118u);
    EXPECT_FALSE(stored.get(settings::LowerCase));
    EXPECT_FALSE(stored.get(settings::AgreeWords));
    EXPECT_FALSE(stored.get(settings::NoRepeats));
    EXPECT_FALSE(stored.get(settings::BaseForm));
    EXPECT_FALSE(stored.get(settings::ContentOnly));
    // Reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(ProgramSettingsTest, OneReadingServesEveryValue) {
    writeIni("[Форма]\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\nWS=1\r\n");
    const ProgramSettings::Values stored = m_settings.read();
    // Overwrites the file after the read; the values below must still be the first ones, since
    // Values is a snapshot and get does not return to the disk.
    writeIni("[Форма]\r\nLeft=9\r\nTop=9\r\nWidth=9\r\nHeight=9\r\nWS=2\r\n");
    EXPECT_EQ(stored.get(settings::WindowLeft), 1);
    EXPECT_EQ(stored.get(settings::WindowTop), 2);
    EXPECT_EQ(stored.get(settings::WindowWidth), 3);
    EXPECT_EQ(stored.get(settings::WindowHeight), 4);
    EXPECT_EQ(stored.get(settings::WindowState), 1);
}

// --- writing ---------------------------------------------------------------------------------

TEST_F(ProgramSettingsTest, AFirstRunWritesBothSectionsInTheirOrder) {
    EXPECT_EQ(
        m_settings.write({store(settings::WindowLeft, -4), store(settings::WindowTop, 203),
                          store(settings::WindowWidth, 650), store(settings::WindowHeight, 370),
                          store(settings::WindowState, 0)}),
        std::nullopt);
    // This second call works on the file left by the first: it must append its section after a
    // blank line and leave the window's keys alone.
    EXPECT_EQ(m_settings.write(
                  {store(settings::WordChars, cp("ёйцук qwe")), store(settings::LowerCase, true),
                   store(settings::AgreeWords, false), store(settings::NoRepeats, true)}),
              std::nullopt);
    EXPECT_EQ(readIni(), "[Форма]\r\nLeft=-4\r\nTop=203\r\nWidth=650\r\nHeight=370\r\nWS=0\r\n"
                         "\r\n[Настройки]\r\nсимволы=ёйцук qwe\r\n"
                         "приводить к нижнему регистру=1\r\nсогласовывать слова=0\r\n"
                         "без повторов=1\r\n");
}

TEST_F(ProgramSettingsTest, WritingReplacesItsKeysAndKeepsEverythingElse) {
    // The last line has no line end, and one key is in capitals with spaces around its equals
    // sign. Both must survive, with only the 1 after the sign becoming 0.
    writeIni("; чужое\r\n[Настройки]\r\nсимволы=старые\r\nчужой ключ=x\r\n"
             "ПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ = 1\r\n\r\n[Чужой раздел]\r\nk=v");
    // Storing an empty text keeps the key with nothing after the equals sign; it does not remove
    // the line.
    EXPECT_EQ(m_settings.write({store(settings::WordChars, ""), store(settings::LowerCase, false)}),
              std::nullopt);
    EXPECT_EQ(readIni(), "; чужое\r\n[Настройки]\r\nсимволы=\r\nчужой ключ=x\r\n"
                         "ПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ = 0\r\n\r\n[Чужой раздел]\r\nk=v");
}

TEST_F(ProgramSettingsTest, ValuesOfBothSectionsInOneWriteGoToTheirSections) {
    // The boolean stands between two window values on purpose: Height must still land directly
    // under Width, because each value goes to its setting's own section.
    EXPECT_EQ(m_settings.write({store(settings::WindowWidth, 1), store(settings::LowerCase, true),
                                store(settings::WindowHeight, 2)}),
              std::nullopt);
    EXPECT_EQ(readIni(), "[Форма]\r\nWidth=1\r\nHeight=2\r\n\r\n[Настройки]\r\n"
                         "приводить к нижнему регистру=1\r\n");
}

TEST_F(ProgramSettingsTest, WrittenValuesReadBack) {
    // The lowest 32-bit number is written as a subtraction because 2147483648 does not fit in a
    // 32-bit int, even with a minus before it.
    ASSERT_EQ(m_settings.write(
                  {store(settings::WindowLeft, -1920), store(settings::WindowTop, -2147483647 - 1),
                   store(settings::WindowWidth, 0), store(settings::WindowHeight, 2147483647),
                   store(settings::WindowState, 2)}),
              std::nullopt);
    // The text holds an equals sign and ends in a quote without starting with one. It must come
    // back whole: the line is split at the first equals sign, and only an enclosing pair of quotes
    // is stripped.
    ASSERT_EQ(m_settings.write({store(settings::WordChars, cp("абв=где \"ё\"")),
                                store(settings::NoRepeats, true), store(settings::BaseForm, true),
                                store(settings::ContentOnly, false)}),
              std::nullopt);
    EXPECT_NE(readIni().find("словарная форма=1\r\nтолько знаменательные=0\r\n"),
              std::string::npos);
    const ProgramSettings::Values stored = m_settings.read();
    EXPECT_EQ(stored.get(settings::WindowLeft), -1920);
    EXPECT_EQ(stored.get(settings::WindowTop), -2147483647 - 1);
    EXPECT_EQ(stored.get(settings::WindowWidth), 0);
    EXPECT_EQ(stored.get(settings::WindowHeight), 2147483647);
    EXPECT_EQ(stored.get(settings::WindowState), 2);
    EXPECT_EQ(stored.get(settings::WordChars), cp("абв=где \"ё\""));
    EXPECT_TRUE(stored.get(settings::NoRepeats));
    EXPECT_FALSE(stored.get(settings::LowerCase));
    EXPECT_TRUE(stored.get(settings::BaseForm));
    EXPECT_FALSE(stored.get(settings::ContentOnly));
}

// A line break would split the key's line: that value is left out and named, the others are
// written.
TEST_F(ProgramSettingsTest, AValueTheFileCannotHoldIsReportedAndTheOthersWritten) {
    writeIni("[Настройки]\r\nсимволы=абв\r\n");
    // The bad value sits in the middle, so the last one shows that writing goes on after it.
    // Written raw, its second line would open another section.
    const auto failure = m_settings.write({store(settings::LowerCase, true),
                                           store(settings::WordChars, cp("где\r\n[Форма]")),
                                           store(settings::NoRepeats, true)});
    // An assertion that stops the test, since the failure is dereferenced next.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(wording::profileFailureText(wording::Language::Russian, *failure),
              "Значение ключа «символы» содержит перевод строки");
    // The rejected key keeps its old value and is not blanked.
    EXPECT_EQ(readIni(), "[Настройки]\r\nсимволы=абв\r\nприводить к нижнему регистру=1\r\n"
                         "без повторов=1\r\n");
}

TEST_F(ProgramSettingsTest, AFailedWriteIsReported) {
    // The folder does not exist, and write is expected to report that instead of creating it.
    const ProgramSettings missing =
        ProgramSettings::in(m_folder.path() / verbilon::test::utf8Path("нет такой папки"));
    const auto failure = missing.write({store(settings::WindowLeft, 1)});
    ASSERT_TRUE(failure.has_value());
    const std::string said = wording::profileFailureText(wording::Language::Russian, *failure);
    EXPECT_NE(said.find("Параметры.ini"), std::string::npos) << said;
}

} // namespace
} // namespace verbilon
