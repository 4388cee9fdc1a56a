/*
 * Ties a folder on disk to the life of one object, so a test cleans up even when it ends early.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace verbilon::test {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("verbilon-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // Errors go into this code, unreported, so a failed clean-up does not throw out of the
        // destructor.
        std::error_code error;
        // A test may have taken rights from the folder, which would keep its entries from being
        // removed.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace verbilon::test
