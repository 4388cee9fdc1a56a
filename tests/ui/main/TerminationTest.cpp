#include "settings/ProfileFile.h"
#include "support/UiTestSupport.h"

#include <QTimer>
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace verbilon::test {
namespace {

#ifndef _WIN32

constexpr const char* ChildFolder = "VERBILON_TEST_HARVESTING_WINDOW";

const std::string Line = "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo "
                         "lima mike november oscar papa quebec romeo sierra tango uniform "
                         "victor whiskey xray yankee zulu\r\n";
constexpr int Lines = 300000;

// Not a test of its own: the window that the tests below start as a program of its own, in the
// folder they give. It harvests a file in a portable program folder until it is ended.
TEST(HarvestingWindow, RunsUntilEnded) {
    const char* given = std::getenv(ChildFolder);
    if (given == nullptr) {
        GTEST_SKIP() << "started only by the tests below";
    }
    const fs::path folder = given;
    RecordingDesktop desktop;
    desktop.dialogAnswers.push_back(FileDialogAnswer{qtPathOf(folder / "text.txt"), {}});
    RandomSource random(1);
    MainWiring window(DataFolders::portable(folder), desktop, random);
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return findNamed<MainWindow>("mainWindow")->isVisible(); }, 5000));
        auto* harvest = findNamed<QToolButton>(QStringLiteral("harvestButton"));
        QTest::mouseClick(harvest, Qt::LeftButton, {}, harvest->rect().center());
    });
    QApplication::exec();
}

std::size_t linesIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<std::size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

class HarvestingWindowProcess : public ::testing::Test {
protected:
    HarvestingWindowProcess() {
        fs::create_directory(folder() / "Словари");
        std::ofstream text(folder() / "text.txt", std::ios::binary);
        for (int i = 0; i < Lines; ++i) {
            text << Line;
        }
    }

    const fs::path& folder() const { return m_folder.path(); }
    fs::path letterFile(char letter) const {
        return folder() / "Словари" / (std::string(1, letter) + ".txt");
    }

    // Starts the window with the environment given on top of this one's; its process id.
    pid_t start(const std::vector<std::string>& extraEnvironment = {}) {
        // The first of a name counts.
        std::vector<std::string> environment = extraEnvironment;
        environment.push_back(std::string(ChildFolder) + "=" + folder().string());
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        for (char** entry = environ; *entry != nullptr; ++entry) {
            environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=HarvestingWindow.RunsUntilEnded";
        std::array<char*, 3> argv{self.data(), filter.data(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        return pid;
    }

    // Waits until the harvest has written its first words.
    bool waitUntilHarvesting() const {
        for (int i = 0; i < 3000; ++i) {
            std::error_code error;
            if (fs::file_size(letterFile('a'), error) > 0 && !error) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The process's end, waited for at most a minute (a hung window fails, never blocks).
    static int waitForEnd(pid_t pid) {
        int status = 0;
        for (int i = 0; i < 6000; ++i) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the window did not end";
        return status;
    }

    // Every word of the lines harvested is on disk: each of the 26 letter files holds the same
    // number of lines, as many as were harvested before the end.
    void expectWholeLinesFiled() const {
        const std::size_t first = linesIn(letterFile('a'));
        EXPECT_GT(first, 0u);
        for (char letter = 'b'; letter <= 'z'; ++letter) {
            EXPECT_EQ(linesIn(letterFile(letter)), first) << letter;
        }
    }

    TempFolder m_folder;
};

class EndedBySignal : public HarvestingWindowProcess, public ::testing::WithParamInterface<int> {};

// Asked by the system to end, the window ends as when it is closed: the harvest stops after its
// line, every word read so far is on disk, the settings are saved, and the program ends normally.
TEST_P(EndedBySignal, EndsAsIfClosedAndKeepsEveryWord) {
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntilHarvesting());
    ASSERT_EQ(::kill(pid, GetParam()), 0);
    const int status = waitForEnd(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectWholeLinesFiled();
    EXPECT_LT(linesIn(letterFile('a')), static_cast<std::size_t>(Lines)) << "stopped early";
    EXPECT_TRUE(ProfileFile(folder() / "Параметры.ini").read().value(cp("Форма"), "Left"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& testInfo) {
                             return std::string(sigabbrev_np(testInfo.param));
                         });

// The window system's plug-in ends the program itself when it loses the X server; the words read
// until then are still written.
TEST_F(HarvestingWindowProcess, ALostXServerLosesNoWord) {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
        GTEST_SKIP() << "needs Xvfb";
    }
    // The server picks a free display and tells its number.
    std::array<int, 2> told{};
    ASSERT_EQ(::pipe(told.data()), 0);
    std::string xvfb = "/usr/bin/Xvfb";
    std::string displayFd = "-displayfd";
    std::string fd = std::to_string(told[1]);
    std::string noListen = "-nolisten";
    std::string tcp = "tcp";
    std::array<char*, 6> xArgv{xvfb.data(),     displayFd.data(), fd.data(),
                               noListen.data(), tcp.data(),       nullptr};
    pid_t server = -1;
    ASSERT_EQ(::posix_spawn(&server, xvfb.c_str(), nullptr, nullptr, xArgv.data(), environ), 0);
    ::close(told[1]);
    std::string display = ":";
    char c = 0;
    while (::read(told[0], &c, 1) == 1 && c != '\n') {
        display += c;
    }
    ::close(told[0]);
    ASSERT_GT(display.size(), 1u) << "Xvfb did not start";
    const pid_t pid = start({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display});
    ASSERT_GT(pid, 0);
    const bool harvesting = waitUntilHarvesting();
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    ASSERT_TRUE(harvesting);
    const int status = waitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    expectWholeLinesFiled();
}

#endif

} // namespace
} // namespace verbilon::test
