/*
 * Runs a harvest element on a real dictionary folder inside a temporary one, with recorders
 * standing in for the pump and the message boxes. A harvest test writes a text file, passes it to
 * doHarvest and then looks at the bytes of the letter files, the boxes shown and a log in which
 * progress outputs stand in the order they came. Settings are asked for through a link, so a test
 * steers a running harvest by changing a field from inside the pump. The last suite needs no
 * element: it checks the wording of each store failure in its table.
 */
#include "ui/main/HarvestElement.h"

#include "engine/DictionaryStore.h"
#include "support/FileBytes.h"
#include "support/RecordingPump.h"
#include "support/TempFolder.h"
#include "support/TestText.h"
#include "text/Cp1251.h"
#include "ui/MessageHost.h"
#include "ui/StoreFailureText.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace verbilon;
using namespace verbilon::test;
namespace fs = std::filesystem;

namespace {

struct Shown {
    std::string text;
    std::string caption;
};

// Questions and plain messages go into the same list, so a test that counts boxes counts both. A
// question is answered no unless the test sets answerYes.
class RecordingMessages : public MessageHost {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override {
        shown.push_back({text, caption});
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        shown.push_back({text, caption});
        return answerYes;
    }
    std::vector<Shown> shown;
    bool answerYes = false;
};

// The window's harvest element: its outputs, its settings as the settings window gives them, and
// its messages.
class HarvestElementTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the store and the element already exist when
    // their folder is made. Delivery has to be on for the progress outputs to reach the log.
    HarvestElementTest() {
        fs::create_directory(folder);
        delivery.switchOn();
        // The lambda reads lowerCase at the moment it is called, so a change made during a pump
        // counts from the next reading on.
        harvest.harvestOptions.link([this] {
            HarvestOptions options;
            options.wordChars =
                cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
            options.lowerCase = lowerCase;
            return options;
        });
        harvest.onProgressVisible.link(
            [this](bool visible) { log.push_back(visible ? "visible 1" : "visible 0"); });
        harvest.onProgressMax.link(
            [this](std::int64_t n) { log.push_back("max " + std::to_string(n)); });
        harvest.onProgressPos.link(
            [this](std::int64_t n) { log.push_back("pos " + std::to_string(n)); });
        // With no interval to wait out, the pump runs after the block read and after each line,
        // which makes the number of pump calls predictable.
        harvest.setPumpInterval(std::chrono::nanoseconds(0));
    }

    void harvestBytes(std::string_view bytes) {
        const fs::path input = dir.path() / "input.txt";
        writeBytes(input, bytes);
        harvest.doHarvest(utf8Of(input));
    }

    fs::path file(std::string_view utf8Name) const { return folder / utf8Path(utf8Name); }

    // The order matters: folder is derived from dir, store from folder, and harvest takes
    // references to the members above it. Destruction goes the other way, so the temporary folder
    // outlives its users.
    TempFolder dir;
    fs::path folder = dir.path() / utf8Path("Словари");
    EventDelivery delivery;
    DictionaryStore store{folder};
    RecordingPump pump;
    RecordingMessages messages;
    HarvestElement harvest{delivery, store, nullptr, pump, messages};
    bool lowerCase = false;
    std::vector<std::string> log;
};

// A folder named К.txt stands where the letter's file belongs, so the five К words fail while Пёс
// is stored: 5 of 6, told in one box with the first reason.
TEST_F(HarvestElementTest, WordsNotStoredAreShownOnceAtTheEnd) {
    fs::create_directory(file("К.txt"));
    harvestBytes(cp("Кот Пёс Кит Кол Кук Кок\r\n"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, cp("Не удалось добавить в словарь 5 слов из 6. Первая "
                                         "причина: «К.txt» — папка, а не файл."));
    EXPECT_EQ(messages.shown[0].caption, cp("Слова не добавлены"));
    EXPECT_EQ(readBytes(file("П.txt")), cp("Пёс\r\n"));
    EXPECT_EQ(log, (std::vector<std::string>{"visible 1", "max 1", "pos 1", "visible 0"}));
}

TEST_F(HarvestElementTest, AWordThatCannotBeStoredIsShownWithWhy) {
    harvest.doAddWord("/etc");
    harvest.doAddWord(cp("кот"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, cp("Не удалось добавить в словарь слово «/etc»: символ «/» "
                                         "не может стоять в имени файла."));
    EXPECT_EQ(messages.shown[0].caption, cp("Слово не добавлено"));
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\n"));
}

// Taking back is refused while a harvest runs (its words are not all written yet), and works
// once it has ended, also when the harvest ended by a failure.
TEST_F(HarvestElementTest, UndoWaitsForTheHarvestUnderWay) {
    // An optional never set is empty too, so the refusal is proved by the box counted below, not
    // by this value alone.
    std::optional<std::int64_t> during;
    pump.onPump = [&](int calls) {
        if (calls == 1) {
            during = harvest.doUndo();
        }
    };
    harvestBytes(cp("Кот\r\nПёс\r\n"));
    EXPECT_FALSE(during);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, cp("Отменить добавление"));
    EXPECT_TRUE(harvest.canUndo());
    // Both words go back in one step. К.txt held nothing but the harvested word, so the file goes
    // as well, and nothing is left to undo.
    EXPECT_EQ(harvest.doUndo(), std::optional<std::int64_t>(2));
    EXPECT_FALSE(fs::exists(file("К.txt")));
    EXPECT_FALSE(harvest.canUndo());
}

// After the window closes (delivery off) the harvest goes on: its progress reaches nobody, but
// the lower-case setting is still read, after each pump.
TEST_F(HarvestElementTest, LowerCaseIsReadAfterEachPumpAndStillAfterTheWindowCloses) {
    // Pump 1 follows the reading, pumps 2 to 4 the three lines. Pump 2 sets lowerCase, so Кот
    // keeps its capital and Кит becomes кит. Pump 3 switches delivery off, so "pos 3" and "visible
    // 0" are missing while the fourth pump is still logged.
    pump.onPump = [&](int calls) {
        log.push_back("pump");
        if (calls == 2) {
            lowerCase = true;
        } else if (calls == 3) {
            delivery.switchOff();
        }
    };
    harvestBytes(cp("Кот\r\nКит\r\nКол Икра\r\n"));
    // The lower-case words join Кот in the К.txt that is already there; икра has no file yet and
    // starts и.txt.
    EXPECT_EQ(readBytes(file("К.txt")), cp("Кот\r\nкит\r\nкол\r\n"));
    EXPECT_EQ(readBytes(file("и.txt")), cp("икра\r\n"));
    EXPECT_EQ(log, (std::vector<std::string>{"visible 1", "pump", "max 3", "pos 1", "pump", "pos 2",
                                             "pump", "pump"}));
}

// The stop comes before the harvest and still holds for it: no line is counted, hence "max 0", and
// the bar is shown and hidden again.
TEST_F(HarvestElementTest, AStopEndsEveryHarvestAtOnce) {
    harvest.doStop();
    harvestBytes(cp("Кот\r\n"));
    EXPECT_FALSE(fs::exists(file("К.txt")));
    EXPECT_EQ(log, (std::vector<std::string>{"visible 1", "max 0", "visible 0"}));
}

// A letter of 0 stands in the cases whose message quotes no character, an empty path in those that
// name no file.
struct FailureCase {
    StoreResult::Failure failure;
    const char* path;
    char letter;
    const char* said; // UTF-8
};

class StoreFailureWords : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StoreFailureWords, AreTheWindowsOwn) {
    StoreResult result;
    result.failure = GetParam().failure;
    result.path = utf8Path(GetParam().path);
    result.letter = GetParam().letter;
    EXPECT_EQ(text::toUtf8(storeFailureText(result)), GetParam().said);
}

using F = StoreResult::Failure;
// Paths carry a leading folder to show that the message gives the last part alone: "d/к.txt" is
// told as «к.txt». A tab has no visible form, so it is told by its code, 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreFailureWords,
    ::testing::Values(
        FailureCase{F::NameRefused, "", '/', "символ «/» не может стоять в имени файла"},
        FailureCase{F::NameRefused, "", '\t', "символ с кодом 9 не может стоять в имени файла"},
        FailureCase{F::FileNotWritable, "d/к.txt", 0, "нет права записи в файл «к.txt»"},
        FailureCase{F::FolderNotWritable, "x/Словари", 0, "нет права записи в папку «Словари»"},
        FailureCase{F::NoRoomForFile, "d/к.txt", 0, "на диске нет места для файла «к.txt»"},
        FailureCase{F::NoRoomForFolder, "x/d", 0, "на диске нет места для папки «d»"},
        FailureCase{F::FolderMissing, "x/y", 0, "папка «y» не найдена"},
        FailureCase{F::FolderNotMade, "x/d", 0, "не удалось создать папку «d»"},
        FailureCase{F::IsAFolder, "d/К.txt", 0, "«К.txt» — папка, а не файл"},
        FailureCase{F::NotARegularFile, "d/q.txt", 0, "«q.txt» — не обычный файл"},
        FailureCase{F::NotWritten, "d/к.txt", 0, "не удалось записать в файл «к.txt»"},
        FailureCase{F::WordTooLong, "", 0, "слово длиннее 16 МиБ"}));

} // namespace
