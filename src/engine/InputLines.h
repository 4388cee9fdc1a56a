#pragma once

#include "files/AlignedBuffer.h"
#include "files/FileDescriptor.h"
#include "files/InputFile.h"
#include "files/LineScanner.h"
#include "text/InputDecoder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace verbilon {

// A file the user hands us (a list to load) read as its lines of Windows-1251 text, a few at a
// time and never held whole, by the line rules of LineScanner.
class InputLines {
public:
    InputLines() = default;
    InputLines(const InputLines&) = delete;
    InputLines& operator=(const InputLines&) = delete;

    // Opens the file and reads it once to tell its encoding; a file larger than maxSize gives
    // file_too_large and is not read.
    std::error_code open(const std::filesystem::path& path, std::int64_t maxSize);

    // The file's size, and how many of its bytes have been read into lines so far.
    std::int64_t size() const { return m_size; }
    std::int64_t position() const { return m_offset; }

    // Appends the next lines, each followed by CR LF, until at least `bytes` bytes were added or
    // the text ends; false when it had ended already. A read that fails ends the text there.
    bool next(std::string& lines, std::size_t bytes);

private:
    // Reads and converts the next block into m_pending; false at the end of the file.
    bool readBlock();

    FileDescriptor m_file;
    std::int64_t m_size = 0;
    std::optional<text::InputDecoder> m_decoder;
    AlignedBuffer m_block;
    LineScanner m_scanner;
    std::string m_pending;  // converted text not yet given as lines
    std::size_t m_used = 0; // of m_pending
    std::int64_t m_offset = 0;
    bool m_fileEnded = false;
    bool m_textEnded = false;
};

} // namespace verbilon
