/*
 * Writes and reads whole files as raw bytes: binary mode keeps CR LF and Windows-1251 text exactly
 * as given.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>

namespace verbilon::test {

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure here ends only this function; the calling test goes on.
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as an empty string.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace verbilon::test
