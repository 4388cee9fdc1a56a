#pragma once

// What the stateful fuzz targets share: the fuzzer's bytes read as a sequence of steps, and a
// fresh folder for each input.
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fuzzmodel {

// The bytes one by one; zeros once they run out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_size > 0; }
    std::uint8_t byte() {
        if (m_size == 0) {
            return 0;
        }
        --m_size;
        return *m_data++;
    }
    // At least one and at most `longest` characters of the alphabet.
    std::string text(std::string_view alphabet, std::size_t longest) {
        std::string text(1 + byte() % longest, ' ');
        for (char& c : text) {
            c = alphabet[byte() % alphabet.size()];
        }
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// A new folder, on a memory file system where there is one, for the caller to remove.
inline std::filesystem::path freshFolder() {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "verbilon-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    return pattern;
}

} // namespace fuzzmodel
