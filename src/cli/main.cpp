#include "cli/CliApp.h"
#include "settings/DataFolders.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = std::filesystem::absolute(argv0 ? argv0 : "", ec);
    }
    return exe.parent_path();
}

} // namespace

int main(int argc, char** argv) {
    try {
        const auto folders =
            verbilon::DataFolders::find(executableDir(argc > 0 ? argv[0] : nullptr),
                                        verbilon::DataFolders::processEnvironment());
        if (const auto failed = folders.prepare()) {
            std::cerr << "verbilon-cli: " << *failed << '\n';
        }
        const verbilon::CliApp app(folders, isatty(STDERR_FILENO) == 1);
        return app.run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout,
                       std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "verbilon-cli: " << e.what() << '\n';
        return 1;
    }
}
