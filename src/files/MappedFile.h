#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace verbilon {

// A regular file mapped read-only into memory for as long as the object lives, so that large
// read-only data is shared between processes and never copied into the heap.
class MappedFile {
public:
    MappedFile() = default;
    // Maps the file; an empty mapping (valid() false) when it cannot be opened, is no regular
    // file or is empty.
    explicit MappedFile(const std::filesystem::path& path);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    bool valid() const { return m_data != nullptr; }
    std::string_view bytes() const { return {static_cast<const char*>(m_data), m_size}; }

private:
    void release();

    const void* m_data = nullptr;
    std::size_t m_size = 0;
#ifdef _WIN32
    void* m_mapping = nullptr;
#endif
};

} // namespace verbilon
