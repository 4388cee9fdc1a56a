/*
 * Gathers UTF-8 bytes in m_held and writes them to the console as UTF-16. overflow() and xsputn()
 * add to the string; sync(), or reaching HeldAtMost, empties it through writeWhole().
 */
#include "files/WindowsConsole.h"

#ifdef _WIN32

#include <windows.h>

namespace verbilon::windows {

namespace {

// A threshold rather than a limit: xsputn() appends all its bytes before the size is compared.
constexpr std::size_t HeldAtMost = 4096;

// Where the last UTF-8 sequence of the bytes starts when it is cut off, else their end.
std::size_t wholeEnd(const std::string& bytes) {
    const std::size_t size = bytes.size();
    // A sequence has at most four bytes, so the lead of a cut-off one is among the last three.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: look further back for the lead
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // With E2 82 at the end, the lead is found at back 2 but needs 3 bytes, so the end moves
        // before E2. With E2 82 AC, back is 3 and everything is whole.
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

bool ConsoleBuffer::isConsole(void* handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
    // An eof argument brings no character, and not_eof() turns it into a result that does not
    // signal failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    m_held += traits_type::to_char_type(c);
    return m_held.size() < HeldAtMost || writeWhole() ? c : traits_type::eof();
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
    m_held.append(bytes, static_cast<std::size_t>(count));
    return m_held.size() < HeldAtMost || writeWhole() ? count : 0;
}

int ConsoleBuffer::sync() {
    return writeWhole() ? 0 : -1;
}

bool ConsoleBuffer::writeWhole() {
    const std::size_t end = wholeEnd(m_held);
    if (end == 0) {
        return true;
    }
    const int utf8Size = static_cast<int>(end);
    // The first call only measures the UTF-16 units, the second fills the string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, m_held.data(), utf8Size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, m_held.data(), utf8Size, wide.data(), size);
    // Taken out before the writing, so bytes the console refuses are not tried again.
    m_held.erase(0, end);
    // WriteConsoleW may take fewer units than asked, so the loop goes on from where it stopped.
    for (const wchar_t* next = wide.data(); size > 0 && next < wide.data() + wide.size();) {
        DWORD written = 0;
        const auto left = static_cast<DWORD>(wide.data() + wide.size() - next);
        if (!WriteConsoleW(m_console, next, left, &written, nullptr) || written == 0) {
            return false;
        }
        next += written;
    }
    return true;
}

} // namespace verbilon::windows

#endif
