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

// While it lives, the console shows the program's UTF-8 output, and an error stream that is a
// console takes the progress bar's control sequences; the console is left as it was.
class Console {
public:
    Console() : m_codePage(GetConsoleOutputCP()), m_err(GetStdHandle(STD_ERROR_HANDLE)) {
        if (m_codePage != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
        if (GetConsoleMode(m_err, &m_errMode)) {
            m_errIsTerminal =
                SetConsoleMode(m_err, m_errMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
            m_restoreMode = true;
        }
    }
    ~Console() {
        if (m_restoreMode) {
            SetConsoleMode(m_err, m_errMode);
        }
        if (m_codePage != 0) {
            SetConsoleOutputCP(m_codePage);
        }
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool errIsTerminal() const { return m_errIsTerminal; }

private:
    UINT m_codePage;
    HANDLE m_err;
    DWORD m_errMode = 0;
    bool m_restoreMode = false;
    bool m_errIsTerminal = false;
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
    try {
#ifdef _WIN32
        // argv holds the arguments in the ANSI code page; the wide command line holds them all.
        const Console console;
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
