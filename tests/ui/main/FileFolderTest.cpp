#include "support/UiTestSupport.h"

namespace verbilon::test {
namespace {

// The file dialogs open where the user last chose a file, also after a restart; first beside the
// program (a portable copy).
class FileFolderTest : public MainWiringTest {
protected:
    void SetUp() override {
        MainWiringTest::SetUp();
        fs::create_directory(file("книги"));
        writeBytes(file("книги/кот.txt"), cp("кот\r\n"));
    }

    // The folder the command's dialog opened in; it is cancelled.
    QString opensIn(Command command) {
        m_desktop.dialogRequests.clear();
        route(command);
        EXPECT_EQ(m_desktop.dialogRequests.size(), 1u);
        return m_desktop.dialogRequests.empty() ? QString() : m_desktop.dialogRequests[0].directory;
    }
};

TEST_F(FileFolderTest, DialogsOpenInTheFolderLastUsedAlsoAfterARestart) {
    build();
    EXPECT_EQ(opensIn(Command::Load), qtPathOf(folder()));

    m_desktop.dialogAnswers.push_back(FileDialogAnswer{qtPathOf(file("книги/кот.txt")), {}});
    route(Command::Harvest);
    const QString books = qtPathOf(file("книги"));
    EXPECT_EQ(opensIn(Command::Save), books);
    EXPECT_EQ(opensIn(Command::Load), books);

    destroy();
    EXPECT_NE(text::toUtf8(readBytes(settingsFile())).find("папка файлов="), std::string::npos);
    build();
    EXPECT_EQ(opensIn(Command::Harvest), books);

    destroy();
    fs::remove_all(file("книги"));
    build();
    EXPECT_EQ(opensIn(Command::Load), qtPathOf(folder())) << "a folder that is gone is not used";
}

} // namespace
} // namespace verbilon::test
