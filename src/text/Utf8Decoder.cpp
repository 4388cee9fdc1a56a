/*
 * Passes pieces to the stream, whose callbacks append the converted bytes; a cut sequence stays in
 * the stream between calls.
 */
#include "text/Utf8Decoder.h"

#include "text/Cp1251.h"

namespace verbilon::text {
namespace {

// Without EndsAtInvalid, reading goes on after a bad byte.
struct Appender {
    std::string& out;
    void ascii(std::string_view run) { out.append(run); }
    void complete(char32_t codePoint) { out += fromUnicode(codePoint); }
    void invalid() { out += '?'; }
};

} // namespace

void Utf8Decoder::decode(std::string_view piece, std::string& out) {
    Appender appender{out};
    m_stream.feed(piece, appender);
}

void Utf8Decoder::finish(std::string& out) {
    Appender appender{out};
    m_stream.finish(appender);
}

} // namespace verbilon::text
