#pragma once

// A console shows what a program writes as characters: the C runtime's bytes pass through the
// console's code page, which garbles UTF-8 unless the program changes the user's console. This
// stream buffer hands UTF-8 to a console as its characters (WriteConsoleW) instead.
#ifdef _WIN32

#include <streambuf>
#include <string>

namespace verbilon::windows {

class ConsoleBuffer : public std::streambuf {
public:
    // The handle (a HANDLE) must be a console; see isConsole.
    explicit ConsoleBuffer(void* console) : m_console(console) {}
    ~ConsoleBuffer() override { sync(); }
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

    static bool isConsole(void* handle);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    // Writes every whole character held; the start of one cut off at the end waits for the rest.
    bool writeWhole();

    void* m_console;
    std::string m_held;
};

} // namespace verbilon::windows

#endif
