/*
 * Turns a file into Windows-1251 lines in two passes. The first, in open, reads the file through
 * to settle the encoding, the line-end rule and where the text begins. After that, each call to
 * next pulls converted blocks through readBlock into m_pending and lets the scanner cut them into
 * lines. The decoder exists only once open has succeeded, so next must not be called before then.
 */
#include "engine/InputLines.h"

#include "files/LineScanner.h"
#include "text/InputEncodingDetector.h"

#include <algorithm>
#include <optional>
#include <string>

namespace verbilon {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

} // namespace

std::error_code InputLines::open(const std::filesystem::path& path, std::int64_t maxSize) {
    FileStamp stamp;
    int fd = -1;
    const std::error_code opened = InputFile::openRegular(path, fd, stamp);
    m_file.reset(fd);
    if (opened) {
        return opened;
    }
    m_size = stamp.size;
    if (m_size > maxSize) {
        return std::make_error_code(std::errc::file_too_large);
    }
    m_block = AlignedBuffer(BlockSize);
    text::InputEncodingDetector detector;
    // A file that holds no CR at all takes LF as its line end. UTF-16 is looked at in its text,
    // where a CR is a unit, not a byte.
    std::optional<text::InputDecoder> utf16;
    std::string decoded;
    bool sawCr = false;
    // Past the size too, once: a file that tells no size may still fail to be read.
    for (std::int64_t offset = 0; offset <= m_size;) {
        std::size_t got = 0;
        if (const std::error_code error =
                InputFile::readAt(m_file.get(), offset, m_block.data(), m_block.size(), got)) {
            return error;
        }
        if (got == 0) {
            break;
        }
        const std::string_view piece(m_block.data(), got);
        if (offset == 0) {
            const text::InputEncoding marked = text::InputEncodingDetector::markedEncoding(piece);
            if (marked == text::InputEncoding::Utf16Le || marked == text::InputEncoding::Utf16Be) {
                utf16.emplace(marked);
            }
        }
        if (utf16) {
            decoded.clear();
            // The two bytes of the mark are dropped from the first block only. Searching raw bytes
            // would mislead: U+010D holds a 0x0D byte but is no CR.
            utf16->decode(offset == 0 ? piece.substr(2) : piece, decoded);
            sawCr = sawCr || decoded.find('\r') != std::string::npos;
        } else {
            sawCr = sawCr || piece.find('\r') != std::string_view::npos;
        }
        detector.feed(piece);
        offset += static_cast<std::int64_t>(got);
    }
    m_decoder.emplace(detector.encoding(), !sawCr);
    m_offset = static_cast<std::int64_t>(detector.markLength());
    return {};
}

bool InputLines::readBlock() {
    // Reading stops at the size noted by open, so text appended later is not picked up. With no
    // mark, 1,500,000 bytes give reads of 1,048,576 and 451,424, then a wanted count of 0, which
    // ends the file.
    const auto wanted = static_cast<std::size_t>(
        std::clamp<std::int64_t>(m_size - m_offset, 0, static_cast<std::int64_t>(BlockSize)));
    std::size_t got = 0;
    if (m_fileEnded || InputFile::readAt(m_file.get(), m_offset, m_block.data(), wanted, got) ||
        got == 0) {
        if (!m_fileEnded) {
            m_fileEnded = true;
            // Finishing may still add text to m_pending although false is returned, so next goes
            // by m_pending and m_fileEnded, not by the result.
            m_decoder->finish(m_pending);
        }
        return false;
    }
    m_offset += static_cast<std::int64_t>(got);
    m_decoder->decode(std::string_view(m_block.data(), got), m_pending);
    return true;
}

bool InputLines::next(std::string& lines, std::size_t bytes) {
    struct Append : EntrySink {
        std::string& lines;
        std::size_t enough;
        void entry(std::string_view part, bool) { lines.append(part); }
        bool lineEnd() {
            lines.append("\r\n", 2);
            // The CR LF counts towards the goal: with 10 bytes asked for, lines of 4 and 2
            // characters make 6 + 4 = 10 and stop the scanner.
            return lines.size() < enough;
        }
    } sink{{}, lines, lines.size() + bytes};
    const std::size_t start = lines.size();
    // Whole lines only: a line begun goes on in the next block.
    while (!m_textEnded && (lines.size() < sink.enough || m_scanner.inLine())) {
        if (m_used == m_pending.size()) {
            if (m_fileEnded) {
                m_scanner.finish(sink);
                m_textEnded = true;
                break;
            }
            // Cleared only when wholly used, since m_used indexes into it. A block that converts
            // to nothing just brings the loop round again.
            m_pending.clear();
            m_used = 0;
            readBlock();
            continue;
        }
        m_used += m_scanner.feed(std::string_view(m_pending).substr(m_used), sink);
        m_textEnded = m_scanner.ended();
    }
    return lines.size() > start;
}

} // namespace verbilon
