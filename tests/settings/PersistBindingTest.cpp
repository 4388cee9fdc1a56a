/*
 * Checks how properties of an object are restored from and saved to a section of a settings file.
 * A binding names the file, the section and a list of property=key lines; a plain map-backed
 * target stands in for a real object and records which properties were set. Tests write the file
 * in Windows-1251, call RestorePersisted or SavePersisted with a temporary folder, then compare
 * the target's values or the exact bytes of the file. A target's current value matters: its kind
 * decides how a key is read, and it stays when there is nothing to read.
 */
#include "settings/PersistBinding.h"

#include "settings/PersistTarget.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using verbilon::PersistBinding;
using verbilon::PersistTarget;
using verbilon::RestorePersisted;
using verbilon::SavePersisted;
using verbilon::Value;
using verbilon::test::readBytes;
using verbilon::test::TempFolder;
using verbilon::test::writeBytes;
using verbilon::text::fromUtf8;

namespace verbilon {
// Lives in the namespace of Value so that GoogleTest finds it. Text is converted back to UTF-8 for
// the console and put in quotes, so a failure shows whether it was the text "0" or the number 0.
void PrintTo(const Value& value, std::ostream* out) {
    if (value.isText()) {
        *out << '"' << text::toUtf8(value.toText()) << '"';
    } else {
        *out << (value.isNull() ? "null" : value.toText());
    }
}
} // namespace verbilon

namespace {

// A plain object with whatever properties a test gives it; it remembers which ones were set.
class PlainTarget : public PersistTarget {
public:
    // The starting properties go straight into the map and are not recorded in setNames(), which
    // therefore lists just what was set later.
    PlainTarget(std::initializer_list<std::pair<const std::string, Value>> properties)
        : m_properties(properties) {}

    // A null Value tells the caller that the target has no such property. Names are compared with
    // their case, so "Top" and "top" are two properties.
    Value persistedProperty(std::string_view name) const override {
        const auto found = m_properties.find(name);
        return found == m_properties.end() ? Value() : found->second;
    }
    // The name is recorded on each call, even when the value stays the same, so a test can tell a
    // restored property from an untouched one and see the order of the calls.
    void setPersistedProperty(std::string_view name, const Value& value) override {
        m_setNames.emplace_back(name);
        m_properties[std::string(name)] = value;
    }

    const std::vector<std::string>& setNames() const { return m_setNames; }

private:
    // std::less<> lets find() take a string_view without building a string first.
    std::map<std::string, Value, std::less<>> m_properties;
    std::vector<std::string> m_setNames;
};

// Makes an enabled binding. The list and the names are converted, since the library side works in
// Windows-1251 while the tests are written in UTF-8.
PersistBinding binding(const char* list, const char* section) {
    return {true, fromUtf8(list), fromUtf8("Параметры.ini"), fromUtf8(section)};
}

// In each line the property stands on the left and its key in the file on the right, so
// windowsstate is stored under WS.
const PersistBinding kFormBinding =
    binding("left=Left\r\ntop=Top\r\nwidth=Width\r\nheight=Height\r\nwindowsstate=WS", "Форма");
const PersistBinding kCharsBinding = binding("text=символы", "Настройки");
const PersistBinding kLowerBinding = binding("checked=приводить к нижнему регистру", "Настройки");

// Starting values that differ from those the tests put in the file, so a value that was restored
// can be told from one that was kept.
PlainTarget formTarget() {
    return {{"left", 315}, {"top", 203}, {"width", 650}, {"height", 370}, {"windowsstate", 0}};
}

class PersistBindingTest : public ::testing::Test {
protected:
    std::filesystem::path iniPath() const { return m_folder.path() / "Параметры.ini"; }
    // Takes UTF-8 and writes Windows-1251, the encoding the settings file is expected in.
    void writeIni(const char* utf8) const { writeBytes(iniPath(), fromUtf8(utf8)); }

    TempFolder m_folder;
};

// --- restoring -------------------------------------------------------------------------------

struct RestoreCase {
    const char* name;
    const char* keyLine; // in "[Настройки]"; null: no such line
    const char* bindingList;
    const char* property;
    // Its kind matters as much as its value: a number or a text here decides how the key is read.
    Value initial;
    Value expected;
};

// Converts text and passes numbers through, so one table can hold both kinds and still be written
// in UTF-8.
Value cp1251(const Value& utf8) {
    return utf8.isText() ? Value(fromUtf8(utf8.toText())) : utf8;
}

class Restore : public PersistBindingTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, ReadsTheKeyByTheKindOfItsProperty) {
    const RestoreCase& c = GetParam();
    // The header is in capitals while the binding says "Настройки", so each case also relies on
    // section names matching without regard to case. A case with no key line leaves a blank line
    // in its place.
    writeIni((std::string("[НАСТРОЙКИ]\r\nдругой=1\r\n") + (c.keyLine ? c.keyLine : "") + "\r\n")
                 .c_str());
    PlainTarget target{{c.property, cp1251(c.initial)}};
    RestorePersisted(target, binding(c.bindingList, "Настройки"), m_folder.path());
    EXPECT_EQ(target.persistedProperty(c.property), cp1251(c.expected));
}

// The kinds differ in what an empty or odd value does. An empty number or tick keeps the current
// value, but an empty text replaces "абв" with nothing. Letters count as 0: "Width=abc" turns 650
// into 0, and "abc" clears a tick. A tick takes any other number as 1, so 2 gives 1. Blanks and
// one pair of quotes around a text are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Restore,
    ::testing::Values(
        RestoreCase{"Integer", "Width=800", "width=Width", "width", 650, 800},
        RestoreCase{"NegativeInteger", "left=-4", "left=Left", "left", 315, -4},
        RestoreCase{"IntegerWithoutDigitsIsZero", "Width=abc", "width=Width", "width", 650, 0},
        RestoreCase{"EmptyIntegerKeepsCurrent", "Width=", "width=Width", "width", 650, 650},
        RestoreCase{"MissingIntegerKeepsCurrent", nullptr, "width=Width", "width", 650, 650},
        RestoreCase{"WindowState", "WS=2", "windowsstate=WS", "windowsstate", 0, 2},
        RestoreCase{"BooleanTwoTicks", "приводить к нижнему регистру=2",
                    "checked=приводить к нижнему регистру", "checked", 0, 1},
        RestoreCase{"BooleanAbcClears", "приводить к нижнему регистру=abc",
                    "checked=приводить к нижнему регистру", "checked", 1, 0},
        RestoreCase{"BooleanZeroClears", "ПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ=0",
                    "checked=приводить к нижнему регистру", "checked", 1, 0},
        RestoreCase{"MissingBooleanKeepsTicked", nullptr, "checked=приводить к нижнему регистру",
                    "checked", 1, 1},
        RestoreCase{"EmptyBooleanKeepsTicked", "приводить к нижнему регистру=",
                    "checked=приводить к нижнему регистру", "checked", 1, 1},
        RestoreCase{"EmptyTextIsEmpty", "символы=", "text=символы", "text", "абв", ""},
        RestoreCase{"MissingTextKeepsCurrent", nullptr, "text=символы", "text", "абв", "абв"},
        RestoreCase{"TextUnquotedAndTrimmed", "символы =  \"эюя\"  ", "text=символы", "text", "абв",
                    "эюя"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The Width of the other section must not be taken, and the three properties without a key in the
// right section keep their values.
TEST_F(PersistBindingTest, FormRestoredFromASectionInCapitals) {
    writeIni("[Другое]\r\nWidth=1\r\n[ФОРМА]\r\nwidth=800\r\n");
    PlainTarget target = formTarget();
    RestorePersisted(target, kFormBinding, m_folder.path());
    EXPECT_EQ(target.persistedProperty("width"), Value(800));
    EXPECT_EQ(target.persistedProperty("height"), Value(370));
    EXPECT_EQ(target.persistedProperty("left"), Value(315));
    EXPECT_EQ(target.persistedProperty("windowsstate"), Value(0));
}

// Shows which lines of a list are passed over. The target has no "Left", "height" has no key, and
// "windowsstate" is missing from the target. "Top" and "bogus" exist in the target but are not
// names that can be restored, so 20 and 40 stay untouched. What remains is width from Width, 3,
// and left from Top, 2.
TEST_F(PersistBindingTest, OnlyKnownPropertiesThatTheTargetHasAreRestored) {
    writeIni("[Форма]\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\nWS=1\r\n");
    PlainTarget target{{"left", 10}, {"width", 30}, {"Top", 20}, {"bogus", 40}};
    const PersistBinding mixed = binding("Left=Left\r\nwidth=Width\r\n\r\nheight\r\nTop="
                                         "Top\r\nbogus=Top\r\nleft=Top\r\nwindowsstate=WS",
                                         "Форма");
    RestorePersisted(target, mixed, m_folder.path());
    // The order is that of the list, not the alphabetical order of the map.
    EXPECT_EQ(target.setNames(), (std::vector<std::string>{"width", "left"}));
    EXPECT_EQ(target.persistedProperty("width"), Value(3));
    EXPECT_EQ(target.persistedProperty("left"), Value(2));
}

// Rewrites the settings file whenever one of its properties is set.
class FileChangingTarget : public PlainTarget {
public:
    FileChangingTarget(PlainTarget properties, std::filesystem::path file, std::string bytes)
        : PlainTarget(std::move(properties)), m_file(std::move(file)), m_bytes(std::move(bytes)) {}

    // The value is stored first and the file is overwritten after it, so the new contents are in
    // place before the next property is set.
    void setPersistedProperty(std::string_view name, const Value& value) override {
        PlainTarget::setPersistedProperty(name, value);
        writeBytes(m_file, m_bytes);
    }

private:
    std::filesystem::path m_file;
    std::string m_bytes;
};

// The first property set replaces the file with other numbers. If the file were read again for
// each key, left would be 1 but top would already be 9.
TEST_F(PersistBindingTest, ARestoreTakesEveryValueFromOneReadingOfTheFile) {
    writeIni("[Форма]\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\nWS=1\r\n");
    FileChangingTarget target(
        formTarget(), iniPath(),
        fromUtf8("[Форма]\r\nLeft=9\r\nTop=9\r\nWidth=9\r\nHeight=9\r\nWS=2\r\n"));
    RestorePersisted(target, kFormBinding, m_folder.path());
    // All five properties must have been set; otherwise the file might not have been rewritten at
    // all and the checks below would prove less.
    EXPECT_EQ(target.setNames().size(), 5u);
    EXPECT_EQ(target.persistedProperty("left"), Value(1));
    EXPECT_EQ(target.persistedProperty("top"), Value(2));
    EXPECT_EQ(target.persistedProperty("width"), Value(3));
    EXPECT_EQ(target.persistedProperty("height"), Value(4));
    EXPECT_EQ(target.persistedProperty("windowsstate"), Value(1));
}

// Restoring from a file that is not there must not create it either.
TEST_F(PersistBindingTest, AMissingFileKeepsEveryValue) {
    PlainTarget target = formTarget();
    RestorePersisted(target, kFormBinding, m_folder.path());
    EXPECT_EQ(target.persistedProperty("left"), Value(315));
    EXPECT_EQ(target.persistedProperty("width"), Value(650));
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

// --- bindings that are not applied -----------------------------------------------------------

class NotApplied : public PersistBindingTest,
                   public ::testing::WithParamInterface<std::function<void(PersistBinding&)>> {};

// The file says 800 and the target 650, so a restore would show in the target and a save in the
// file. Not saving is not a failure: the result carries no message.
TEST_P(NotApplied, NeitherReadsNorWrites) {
    writeIni("[Форма]\r\nWidth=800\r\n");
    PersistBinding unapplied = kFormBinding;
    GetParam()(unapplied);
    PlainTarget target = formTarget();
    RestorePersisted(target, unapplied, m_folder.path());
    EXPECT_TRUE(target.setNames().empty());
    EXPECT_FALSE(SavePersisted(target, unapplied, m_folder.path()).has_value());
    EXPECT_EQ(readBytes(iniPath()), fromUtf8("[Форма]\r\nWidth=800\r\n"));
}

// Each case spoils one part of a binding that is otherwise good, which shows that any one of the
// four is enough to switch it off.
INSTANTIATE_TEST_SUITE_P(Cases, NotApplied,
                         ::testing::Values([](PersistBinding& b) { b.enabled = false; },
                                           [](PersistBinding& b) { b.bindingList.clear(); },
                                           [](PersistBinding& b) { b.fileName.clear(); },
                                           [](PersistBinding& b) { b.section.clear(); }));

// --- saving ----------------------------------------------------------------------------------

TEST_F(PersistBindingTest, AFirstRunWritesBothSections) {
    // The three saves run one after another on the same file. The first creates it, the second
    // adds a section after a blank line, and the third finds that section and adds its key there.
    PlainTarget form{
        {"left", -4}, {"top", 203}, {"width", 650}, {"height", 370}, {"windowsstate", 0}};
    PlainTarget chars{{"text", fromUtf8("ёйцук qwe")}};
    PlainTarget lower{{"checked", 1}};
    EXPECT_FALSE(SavePersisted(form, kFormBinding, m_folder.path()).has_value());
    EXPECT_FALSE(SavePersisted(chars, kCharsBinding, m_folder.path()).has_value());
    EXPECT_FALSE(SavePersisted(lower, kLowerBinding, m_folder.path()).has_value());
    EXPECT_EQ(readBytes(iniPath()),
              fromUtf8("[Форма]\r\nLeft=-4\r\nTop=203\r\nWidth=650\r\nHeight=370\r\nWS=0\r\n"
                       "\r\n[Настройки]\r\nсимволы=ёйцук qwe\r\n"
                       "приводить к нижнему регистру=1\r\n"));
}

// Two saves in a row change one line each. The key in capitals keeps its spelling and the blanks
// around its equals sign, and the comment, the foreign key, the foreign section and the missing
// last line end all stay.
TEST_F(PersistBindingTest, SavingReplacesItsKeysAndKeepsEverythingElse) {
    writeIni("; чужое\r\n[Настройки]\r\nсимволы=старые\r\nчужой ключ=x\r\n"
             "ПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ = 1\r\n\r\n[Чужой раздел]\r\nk=v");
    PlainTarget chars{{"text", ""}};
    PlainTarget lower{{"checked", 0}};
    EXPECT_FALSE(SavePersisted(chars, kCharsBinding, m_folder.path()).has_value());
    EXPECT_FALSE(SavePersisted(lower, kLowerBinding, m_folder.path()).has_value());
    EXPECT_EQ(readBytes(iniPath()),
              fromUtf8("; чужое\r\n[Настройки]\r\nсимволы=\r\nчужой ключ=x\r\n"
                       "ПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ = 0\r\n\r\n[Чужой раздел]\r\nk=v"));
}

TEST_F(PersistBindingTest, SavedValuesComeBackOnTheNextStart) {
    // Values at the edges: a negative position, a zero width and the largest 32-bit number. The
    // text below contains an equals sign, which must not be taken for the end of the key.
    PlainTarget form{
        {"left", -1920}, {"top", 5}, {"width", 0}, {"height", 2147483647}, {"windowsstate", 2}};
    PlainTarget chars{{"text", fromUtf8("абв=где")}};
    PlainTarget lower{{"checked", 7}};
    ASSERT_FALSE(SavePersisted(form, kFormBinding, m_folder.path()).has_value());
    ASSERT_FALSE(SavePersisted(chars, kCharsBinding, m_folder.path()).has_value());
    ASSERT_FALSE(SavePersisted(lower, kLowerBinding, m_folder.path()).has_value());

    // The new targets start with values different from the saved ones, so a restore that did
    // nothing would fail the comparisons.
    PlainTarget formAgain = formTarget();
    PlainTarget charsAgain{{"text", "default"}};
    PlainTarget lowerAgain{{"checked", 0}};
    RestorePersisted(formAgain, kFormBinding, m_folder.path());
    RestorePersisted(charsAgain, kCharsBinding, m_folder.path());
    RestorePersisted(lowerAgain, kLowerBinding, m_folder.path());
    for (const char* property : {"left", "top", "width", "height", "windowsstate"}) {
        EXPECT_EQ(formAgain.persistedProperty(property), form.persistedProperty(property))
            << property;
    }
    EXPECT_EQ(charsAgain.persistedProperty("text"), chars.persistedProperty("text"));
    // The tick was given as 7 and comes back as 1, so it is compared with 1 and not with the
    // original value.
    EXPECT_EQ(lowerAgain.persistedProperty("checked"), Value(1));
}

// The target does have "Left", but in that spelling it is not a property that is saved;
// windowsstate is missing from the target, and bogus is unknown. Only width reaches the file.
TEST_F(PersistBindingTest, PropertiesTheTargetLacksAreNotWritten) {
    PlainTarget target{{"width", 640}, {"Left", 3}};
    const PersistBinding mixed =
        binding("Left=Left\r\nwidth=Width\r\nwindowsstate=WS\r\nbogus=X", "Форма");
    EXPECT_FALSE(SavePersisted(target, mixed, m_folder.path()).has_value());
    EXPECT_EQ(readBytes(iniPath()), fromUtf8("[Форма]\r\nWidth=640\r\n"));
}

// The folder is not created for the save. The message has to name the settings file, and it is
// searched for in Windows-1251, like the other text here.
TEST_F(PersistBindingTest, AFailedSaveIsReported) {
    const auto missing = m_folder.path() / "нет такой папки";
    const auto failure = SavePersisted(formTarget(), kFormBinding, missing);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find(fromUtf8("Параметры.ini")), std::string::npos) << *failure;
}

} // namespace
