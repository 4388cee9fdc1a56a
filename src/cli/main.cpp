#include "cli/CliApp.h"
#include "cli/Translation.h"
#include "files/FileSizeLimit.h"
#include "settings/DataFolders.h"
#include "wording/FailureText.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "files/WindowsConsole.h"

#include <memory>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

std::string utf8Of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

std::filesystem::path executableDir() {
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    name.resize(length);
    return std::filesystem::path(name).parent_path();
}

// The arguments as typed (Unicode), in UTF-8 as the program takes them everywhere.
std::vector<std::string> arguments() {
    std::vector<std::string> utf8;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            utf8.push_back(utf8Of(wide[i]));
        }
        LocalFree(wide);
    }
    return utf8;
}

// While it lives, a standard stream that is a console gets the program's UTF-8 text as
// characters, whatever the console's code page (a pipe or a file gets the bytes), and an error
// stream that is a console takes the progress bar's control sequences; the console is left as it
// was.
class Console {
public:
    Console() : m_err(GetStdHandle(STD_ERROR_HANDLE)) {
        if (GetConsoleMode(m_err, &m_errMode)) {
            m_errIsTerminal =
                SetConsoleMode(m_err, m_errMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
            m_restoreMode = true;
        }
        take(std::cout, STD_OUTPUT_HANDLE, m_out);
        take(std::cerr, STD_ERROR_HANDLE, m_errBuffer);
    }
    ~Console() {
        for (auto& [stream, buffer] : m_taken) {
            stream->flush();
            stream->rdbuf(buffer);
        }
        if (m_restoreMode) {
            SetConsoleMode(m_err, m_errMode);
        }
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool errIsTerminal() const { return m_errIsTerminal; }

private:
    void take(std::ostream& stream, DWORD which,
              std::unique_ptr<verbilon::windows::ConsoleBuffer>& buffer) {
        HANDLE handle = GetStdHandle(which);
        if (verbilon::windows::ConsoleBuffer::isConsole(handle)) {
            buffer = std::make_unique<verbilon::windows::ConsoleBuffer>(handle);
            m_taken.emplace_back(&stream, stream.rdbuf(buffer.get()));
        }
    }

    HANDLE m_err;
    DWORD m_errMode = 0;
    bool m_restoreMode = false;
    bool m_errIsTerminal = false;
    std::unique_ptr<verbilon::windows::ConsoleBuffer> m_out;
    std::unique_ptr<verbilon::windows::ConsoleBuffer> m_errBuffer;
    std::vector<std::pair<std::ostream*, std::streambuf*>> m_taken;
};

#else

std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = std::filesystem::absolute(argv0 ? argv0 : "", ec);
    }
    return exe.parent_path();
}

#endif

} // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    // Only the C++ streams write to the standard streams: they may buffer on their own.
    std::ios::sync_with_stdio(false);
    verbilon::ignoreFileSizeLimitSignal();
#ifdef _WIN32
    const Console console;
#endif
    try {
#ifdef _WIN32
        // argv holds the arguments in the ANSI code page; the wide command line holds them all.
        const std::filesystem::path programDir = executableDir();
        const std::vector<std::string> args = arguments();
        const bool errIsTerminal = console.errIsTerminal();
#else
        const std::filesystem::path programDir = executableDir(argc > 0 ? argv[0] : nullptr);
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        const bool errIsTerminal = isatty(STDERR_FILENO) == 1;
#endif
        verbilon::cli::Translation::start();
        const auto folders =
            verbilon::DataFolders::find(programDir, verbilon::DataFolders::processEnvironment());
        if (const auto failed = folders.prepare()) {
            std::cerr << "verbilon-cli: "
                      << verbilon::wording::folderFailureText(
                             verbilon::cli::Translation::language(), failed->folder, failed->error)
                      << '\n';
        }
        const verbilon::CliApp app(folders, errIsTerminal);
        return app.run(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "verbilon-cli: " << e.what() << '\n';
        return 1;
    }
}
