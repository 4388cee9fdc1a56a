#include "settings/ProfileFile.h"

#include "files/InputFile.h"
#include "files/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <system_error>
#include <vector>

namespace verbilon {
namespace {

namespace fs = std::filesystem;

// The program's own settings file holds a few hundred bytes; a larger one than this is not read
// rather than risking the memory that its lines would take.
constexpr std::size_t MaxProfileSize = std::size_t{1} << 20;

constexpr std::size_t CopyBlock = std::size_t{1} << 16;

ProfileFailure failed(ProfileFailure::Reason reason, const fs::path& path,
                      std::error_code error = {}) {
    return {reason, path, {}, error};
}

// Only a regular file is read, and it is opened without waiting, so a FIFO or a device under the
// name never blocks. `large`: a regular file too large to be held.
std::optional<std::string> readAll(const fs::path& path, bool& large) {
    large = false;
    InputFile in;
    if (in.openFile(path)) {
        return std::nullopt;
    }
    large = in.size() > static_cast<std::int64_t>(MaxProfileSize);
    std::string bytes(large ? 0 : static_cast<std::size_t>(in.size()), '\0');
    std::size_t got = 0;
    if (large || in.readAt(0, bytes.data(), bytes.size(), got)) {
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

// The keys of a file too large to hold, as its lines come: the profile rules look only at the
// first section of a name and at the first line of a key in it, so those lines alone are kept.
// It fails when they pass MaxProfileSize, or a line that may be one of them is longer than that.
class KeyLines {
public:
    bool failed() const { return m_failed; }

    void feed(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view part = bytes.substr(0, end);
            const std::size_t room = MaxProfileSize + 1 - m_line.size();
            m_line.append(part.substr(0, room));
            m_overlong = m_overlong || part.size() > room;
            if (end == std::string_view::npos) {
                break;
            }
            endLine();
            bytes.remove_prefix(end + 1);
        }
    }

    std::optional<std::string> finish() {
        if (!m_line.empty()) {
            endLine();
        }
        return m_failed ? std::nullopt : std::optional<std::string>(std::move(m_kept));
    }

private:
    void endLine() {
        std::string_view content(m_line);
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        if (m_overlong) {
            // Judged by its first bytes: it may open a section, or set a key of the one read.
            const std::size_t first = content.find_first_not_of(" \t");
            const bool mayOpen = first != std::string_view::npos && content[first] == '[';
            m_failed = m_failed || mayOpen ||
                       (m_inFirstSection && content.find('=') != std::string_view::npos);
        } else {
            keep(content);
        }
        m_failed = m_failed || m_kept.size() > MaxProfileSize;
        m_line.clear();
        m_overlong = false;
    }

    void keep(std::string_view content) {
        if (const auto section = ProfileText::sectionOf(content)) {
            m_inFirstSection = m_sections.insert(*section).second;
            m_keys.clear();
            if (m_inFirstSection) {
                m_kept.append(content).append("\r\n");
            }
        } else if (m_inFirstSection) {
            if (const auto key = ProfileText::keyOf(content); key && m_keys.insert(*key).second) {
                m_kept.append(content).append("\r\n");
            }
        }
    }

    std::set<std::string> m_sections;
    std::set<std::string> m_keys;
    bool m_inFirstSection = false;
    bool m_failed = false;
    bool m_overlong = false;
    std::string m_kept;
    std::string m_line;
};

// The lines of a file too large to hold that the profile rules look at; nothing when they cannot
// be kept (KeyLines) or the file cannot be read.
std::optional<std::string> readKeys(const fs::path& path) {
    InputFile in;
    if (in.openFile(path)) {
        return std::nullopt;
    }
    KeyLines lines;
    std::vector<char> block(CopyBlock);
    std::size_t got = 0;
    for (std::int64_t offset = 0; offset < in.size() && !lines.failed();
         offset += static_cast<std::int64_t>(got)) {
        if (in.readAt(offset, block.data(), block.size(), got) || got == 0) {
            return std::nullopt;
        }
        lines.feed(std::string_view(block.data(), got));
    }
    return lines.finish();
}

// Where the bytes to edit lie in a file too large to hold: the first section of the name, from its
// header up to the next header (or the end), or else the file's last line, after which a new
// section goes.
struct EditSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

std::error_code findEditSpan(const InputFile& in, std::string_view section, EditSpan& span) {
    // A line is judged by its first bytes; a longer one opens no section.
    constexpr std::size_t longestHeader = 4096;
    std::vector<char> block(CopyBlock);
    std::string line;
    bool tooLong = false;
    std::int64_t lineStart = 0;
    std::int64_t previousStart = 0;
    std::int64_t sectionStart = -1;
    std::int64_t sectionEnd = -1;
    const auto endLine = [&](std::int64_t next) {
        std::string_view content(line);
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        if (!tooLong && sectionEnd < 0) {
            if (sectionStart >= 0 && ProfileText::opensASection(content)) {
                sectionEnd = lineStart;
            } else if (sectionStart < 0 && ProfileText::opensSection(content, section)) {
                sectionStart = lineStart;
            }
        }
        line.clear();
        tooLong = false;
        previousStart = lineStart;
        lineStart = next;
    };
    std::size_t got = 0;
    std::int64_t offset = 0;
    for (; offset < in.size(); offset += static_cast<std::int64_t>(got)) {
        if (const std::error_code error = in.readAt(offset, block.data(), block.size(), got)) {
            return error;
        }
        if (got == 0) {
            break;
        }
        for (std::size_t k = 0; k < got; ++k) {
            if (block[k] == '\n') {
                endLine(offset + static_cast<std::int64_t>(k) + 1);
            } else if (line.size() < longestHeader + 1) {
                line += block[k];
            } else {
                tooLong = true;
            }
        }
    }
    if (lineStart < offset) {
        endLine(offset);
    }
    if (sectionStart >= 0) {
        span = {sectionStart, sectionEnd >= 0 ? sectionEnd : offset};
    } else {
        span = {previousStart, offset};
    }
    return {};
}

std::error_code copyRange(const InputFile& in, std::int64_t from, std::int64_t to,
                          const PutBytes& put) {
    std::vector<char> block(CopyBlock);
    std::size_t got = 0;
    for (; from < to; from += static_cast<std::int64_t>(got)) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(to - from, static_cast<std::int64_t>(block.size())));
        if (const std::error_code error = in.readAt(from, block.data(), wanted, got)) {
            return error;
        }
        if (got == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        if (!put(std::string_view(block.data(), got))) {
            return {errno, std::generic_category()};
        }
    }
    return {};
}

// Writes the keys into a file too large to hold: only the bytes edited are held.
std::optional<ProfileFailure>
writeLarge(const fs::path& path, std::string_view section,
           const std::vector<std::pair<std::string, std::string>>& keyValues) {
    InputFile in;
    EditSpan span;
    std::error_code error = in.openFile(path);
    if (!error) {
        error = findEditSpan(in, section, span);
    }
    std::string edited(static_cast<std::size_t>(span.end - span.start), '\0');
    std::size_t got = 0;
    if (!error) {
        error = in.readAt(span.start, edited.data(), edited.size(), got);
    }
    if (error || got != edited.size()) {
        return failed(ProfileFailure::Reason::NotRead, path, error);
    }
    ProfileText profile(edited);
    for (const auto& [key, value] : keyValues) {
        profile.set(section, key, value);
    }
    edited = profile.bytes();
    error = replaceFile(path, [&](const PutBytes& put) {
        std::error_code failed = copyRange(in, 0, span.start, put);
        if (!failed && !put(edited)) {
            failed = {errno, std::generic_category()};
        }
        if (!failed) {
            failed = copyRange(in, span.end, in.size(), put);
        }
        // The new file goes in under the old one's name, which Windows refuses while it is open.
        in.close();
        return failed;
    });
    return error ? std::optional(failed(ProfileFailure::Reason::NotWritten, path, error))
                 : std::nullopt;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool ProfileFile::isTooLarge() const {
    bool large = false;
    return !readAll(m_path, large) && large && !readKeys(m_path);
}

ProfileText ProfileFile::read() const {
    bool large = false;
    std::optional<std::string> bytes = readAll(m_path, large);
    if (!bytes && large) {
        bytes = readKeys(m_path);
    }
    return ProfileText(bytes.value_or(std::string()));
}

std::optional<ProfileFailure>
ProfileFile::refusal(std::string_view section,
                     const std::vector<std::pair<std::string, std::string>>& keyValues) {
    using Reason = ProfileFailure::Reason;
    if (section.empty() || hasLineBreak(section) || section.find(']') != std::string_view::npos) {
        return ProfileFailure{Reason::BadSection, {}, std::string(section), {}};
    }
    for (const auto& [key, value] : keyValues) {
        // The key is written without the blanks around it; one that then starts with "[" would
        // read back as a section.
        const std::size_t first = key.find_first_not_of(" \t");
        if (key.empty() || hasLineBreak(key) || key.find('=') != std::string::npos ||
            (first != std::string::npos && key[first] == '[')) {
            return ProfileFailure{Reason::BadKey, {}, key, {}};
        }
        if (hasLineBreak(value)) {
            return ProfileFailure{Reason::LineBreakInValue, {}, key, {}};
        }
    }
    return std::nullopt;
}

std::optional<ProfileFailure>
ProfileFile::write(std::string_view section,
                   const std::vector<std::pair<std::string, std::string>>& keyValues) const {
    using Reason = ProfileFailure::Reason;
    if (auto refused = refusal(section, keyValues)) {
        refused->path = m_path;
        return refused;
    }

    std::error_code error;
    const fs::file_status status = fs::status(m_path, error);
    std::string old;
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            return failed(Reason::NotAFile, m_path);
        }
        constexpr auto anyWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((status.permissions() & anyWrite) == fs::perms::none) {
            return failed(Reason::ReadOnly, m_path);
        }
        bool large = false;
        auto bytes = readAll(m_path, large);
        if (!bytes && large) {
            // Values that could not be read are not replaced.
            return readKeys(m_path) ? writeLarge(m_path, section, keyValues)
                                    : failed(Reason::TooLarge, m_path);
        }
        if (!bytes) {
            return failed(Reason::NotRead, m_path);
        }
        old = std::move(*bytes);
    }

    ProfileText profile(old);
    for (const auto& [key, value] : keyValues) {
        profile.set(section, key, value);
    }
    if (const std::error_code written = replaceFile(m_path, profile.bytes())) {
        return failed(Reason::NotWritten, m_path, written);
    }
    return std::nullopt;
}

} // namespace verbilon
