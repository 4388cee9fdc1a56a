#include "engine/DictionaryStore.h"

#include "engine/AppendFile.h"
#include "engine/LetterLines.h"
#include "engine/WholeFile.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>

namespace verbilon {

namespace {

constexpr char endOfFileMark = '\x1A';
constexpr std::int64_t markWindow = 128;

bool canNameFile(unsigned char byte) {
#ifdef _WIN32
    return byte >= 0x20 &&
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) == std::string_view::npos;
#else
    return byte != '/' && byte != '\0';
#endif
}

std::filesystem::path fileNameOf(std::string_view letter) {
    return pathFromUtf8(text::toUtf8(letter) + ".txt");
}

// The names a letter's file may have, in the order they are looked up: its capital form's, then
// its small form's. A letter with one form, and the empty letter of the file ".txt", have one
// name; a letter no file name can hold has none. A new file takes the letter as given.
struct LetterFileNames {
    std::array<std::filesystem::path, 2> paths;
    std::size_t count = 0;
    std::size_t given = 0;

    std::span<const std::filesystem::path> all() const { return {paths.data(), count}; }
};

LetterFileNames letterFileNames(const std::filesystem::path& folder, std::string_view letter) {
    LetterFileNames names;
    if (letter.empty()) {
        names.paths[names.count++] = folder / fileNameOf(letter);
        return names;
    }
    const char given = letter.front();
    if (!canNameFile(static_cast<unsigned char>(given))) {
        return names;
    }
    const char upper = text::toUpper(given);
    const char lower = text::toLower(given);
    names.paths[names.count++] = folder / fileNameOf(std::string_view(&upper, 1));
    if (lower != upper) {
        names.given = given == upper ? 0 : 1;
        names.paths[names.count++] = folder / fileNameOf(std::string_view(&lower, 1));
    }
    return names;
}

// "x/y/" as "x/y", so that its parent is x.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path) {
    return path.has_filename() || !path.has_relative_path() ? path : path.parent_path();
}

// Something, file or not, holds the name (a link to nothing counts).
bool isTaken(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::string inGuillemets(std::string_view cp1251) {
    return "\xAB" + std::string(cp1251) + "\xBB";
}

std::string refusedNameReason(char letter) {
    const auto byte = static_cast<unsigned char>(letter);
    const std::string shown = byte < 0x20 ? text::fromUtf8("с кодом ") + std::to_string(byte)
                                          : inGuillemets(std::string_view(&letter, 1));
    return text::fromUtf8("символ ") + shown + text::fromUtf8(" не может стоять в имени файла");
}

// Runs make, which makes a file in the folder. When that fails for want of the folder, makes the
// folder itself, never a chain of missing parents, and runs make once more; a folder that cannot
// be made gives its error, and folderFailed.
template <typename Make>
std::error_code makeInFolder(const std::filesystem::path& folder, bool& folderFailed, Make make) {
    folderFailed = false;
    std::error_code error = make();
    if (error != std::errc::no_such_file_or_directory) {
        return error;
    }
    std::filesystem::create_directory(folder, error);
    if (error) {
        folderFailed = true;
        return error;
    }
    return make();
}

// The last part of a path (the whole path when it has none, as the root), in guillemets.
std::string quotedName(const std::filesystem::path& path) {
    const std::u8string name = (path.has_filename() ? path.filename() : path).u8string();
    return inGuillemets(
        text::fromUtf8(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())));
}

enum class Entry { File, Folder };

// Why a file or folder could not be opened or made, for the user. Where it is not there, the
// fault lies with the folder it was to be made in, and the reason names that folder.
std::string failureReason(std::error_code error, const std::filesystem::path& path, Entry entry) {
    const std::string name = quotedName(path);
    std::error_code ignored;
    const std::filesystem::path folder =
        (path.has_parent_path() ? path : std::filesystem::absolute(path, ignored)).parent_path();
    const bool there = isTaken(path);
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system) {
        return there ? text::fromUtf8("нет права записи в файл ") + name
                     : text::fromUtf8("нет права записи в папку ") + quotedName(folder);
    }
    // A file grown past the size the system allows (EFBIG) has, for the user, no room either.
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large
#ifdef EDQUOT
        || error == std::error_code(EDQUOT, std::generic_category())
#endif
    ) {
        return text::fromUtf8(entry == Entry::File ? "на диске нет места для файла "
                                                   : "на диске нет места для папки ") +
               name;
    }
    if (error == std::errc::no_such_file_or_directory && !there &&
        !std::filesystem::is_directory(folder, ignored)) {
        return text::fromUtf8("папка ") + quotedName(folder) + text::fromUtf8(" не найдена");
    }
    if (entry == Entry::Folder) {
        return text::fromUtf8("не удалось создать папку ") + name;
    }
    if (error == std::errc::no_such_file_or_directory) {
        return text::fromUtf8("файл ") + name + text::fromUtf8(" не найден");
    }
    if (error == std::errc::is_a_directory) {
        return name + text::fromUtf8(" — папка, а не файл");
    }
    return text::fromUtf8("не удалось записать в файл ") + name;
}

std::string notAFileReason(const std::filesystem::path& path) {
    std::error_code ignored;
    return quotedName(path) + text::fromUtf8(std::filesystem::is_directory(path, ignored)
                                                 ? " — папка, а не файл"
                                                 : " — не обычный файл");
}

// The lines of one write, laid out on a file of size bytes: how many of the file's bytes stay,
// and what goes after them.
struct Layout {
    std::int64_t kept = 0;
    std::string pending;
};

// Before each line goes in, an end-of-file mark among the last 128 bytes cuts the file at the
// first such mark. Unless mayCutFile, marks among the file's own bytes are passed over.
std::error_code layOut(const AppendFile& file, std::int64_t size, const LetterLines& lines,
                       bool mayCutFile, Layout& layout) {
    std::int64_t& kept = layout.kept;
    std::string& pending = layout.pending;
    kept = size;
    pending.clear();
    pending.reserve(lines.bytes().size());
    char tail[markWindow];
    std::int64_t tailFrom = -1; // the file's bytes [tailFrom, kept) are in tail
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const auto total = kept + static_cast<std::int64_t>(pending.size());
        const std::int64_t from = total - std::min(total, markWindow);
        std::int64_t cut = -1;
        if (mayCutFile && from < kept) {
            if (tailFrom < 0) {
                tailFrom = kept - std::min(kept, markWindow);
                const std::error_code error =
                    file.readAt(tailFrom, tail, static_cast<std::size_t>(kept - tailFrom));
                if (error) {
                    return error;
                }
            }
            const char* begin = tail + (from - tailFrom);
            const auto* mark = static_cast<const char*>(
                std::memchr(begin, endOfFileMark, static_cast<std::size_t>(kept - from)));
            if (mark != nullptr) {
                cut = tailFrom + (mark - tail);
            }
        }
        if (cut < 0) {
            const auto pendingFrom =
                static_cast<std::size_t>(std::max<std::int64_t>(from - kept, 0));
            const auto* mark = static_cast<const char*>(std::memchr(
                pending.data() + pendingFrom, endOfFileMark, pending.size() - pendingFrom));
            if (mark != nullptr) {
                cut = kept + (mark - pending.data());
            }
        }
        if (cut >= 0 && cut < kept) {
            kept = cut;
            pending.clear();
            tailFrom = -1;
        } else if (cut >= 0) {
            pending.resize(static_cast<std::size_t>(cut - kept));
        }
        pending.append(lines.line(i));
    }
    return {};
}

} // namespace

DictionaryStore::DictionaryStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

DictionaryStore::LetterFile DictionaryStore::findLetterFile(std::string_view letter) const {
    const LetterFileNames names = letterFileNames(m_folder, letter);
    if (names.count == 0) {
        return {};
    }
    const std::filesystem::path* taken = nullptr;
    for (const std::filesystem::path& path : names.all()) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) {
            return {path, true};
        }
        if (taken == nullptr && isTaken(path)) {
            taken = &path;
        }
    }
    return {taken != nullptr ? *taken : names.paths[names.given], false};
}

std::filesystem::path DictionaryStore::letterFilePath(char letter) const {
    return findLetterFile(std::string_view(&letter, 1)).path;
}

bool DictionaryStore::letterFileExists(char letter) const {
    return findLetterFile(std::string_view(&letter, 1)).exists;
}

void DictionaryStore::createLetterFile(char letter) const {
    const LetterFile file = findLetterFile(std::string_view(&letter, 1));
    if (file.path.empty()) {
        return;
    }
    bool ignored = false;
    makeInFolder(m_folder, ignored, [&] { return AppendFile::createNew(file.path); });
}

StoreResult DictionaryStore::appendLetterLine(char letter, std::string_view text) const {
    return appendTo(std::string_view(&letter, 1), LetterLines(text), false);
}

StoreResult DictionaryStore::addLines(std::string_view letter, const LetterLines& lines) const {
    return appendTo(letter, lines, true);
}

// The look-up of findLetterFile, done by opening, so that the file written is the file found: the
// first name that opens as a regular file is the one; a name held by anything else is passed
// over, and when no name is a file, reported; a file that is there but cannot be opened for
// writing ends the search with its error. A new file is made only where no name is taken.
StoreResult DictionaryStore::openLetterFile(std::string_view letter, bool create, AppendFile& out,
                                            std::filesystem::path& path) const {
    const LetterFileNames names = letterFileNames(m_folder, letter);
    for (const std::filesystem::path& name : names.all()) {
        const std::error_code error = out.open(name, false);
        if (!error && out.isRegularFile()) {
            path = name;
            return {};
        }
        out.close();
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::is_a_directory) {
            return StoreResult::failure(failureReason(error, name, Entry::File));
        }
    }
    for (const std::filesystem::path& name : names.all()) {
        if (isTaken(name)) {
            return StoreResult::failure(notAFileReason(name));
        }
    }
    path = names.paths[names.given];
    if (!create) {
        return StoreResult::failure(failureReason(
            std::make_error_code(std::errc::no_such_file_or_directory), path, Entry::File));
    }
    // Made anew, or opened when it appeared meanwhile; a new file is never made through a link.
    const auto openNew = [&] {
        const std::error_code error = out.open(path, true);
        return error == std::errc::file_exists ? out.open(path, false) : error;
    };
    bool folderFailed = false;
    if (const std::error_code error = makeInFolder(m_folder, folderFailed, openNew)) {
        return StoreResult::failure(
            folderFailed ? failureReason(error, withoutTrailingSeparator(m_folder), Entry::Folder)
                         : failureReason(error, path, Entry::File));
    }
    if (!out.isRegularFile()) {
        out.close();
        return StoreResult::failure(notAFileReason(path));
    }
    return {};
}

StoreResult DictionaryStore::appendTo(std::string_view letter, const LetterLines& lines,
                                      bool create) const {
    if (!letter.empty() && !canNameFile(static_cast<unsigned char>(letter.front()))) {
        return StoreResult::failure(refusedNameReason(letter.front()));
    }
    if (lines.empty()) {
        return {};
    }
    AppendFile out;
    std::filesystem::path path;
    if (StoreResult opened = openLetterFile(letter, create, out, path); !opened.ok) {
        return opened;
    }
    // The lines are laid out as if each were appended alone; then the file is cut once and all
    // of them are written in one piece. Another program may append between the look at the file's
    // tail and the cut: its size is checked again right before the cut, and a file that grew is
    // laid out anew, so that the cut never takes a line appended meanwhile. A file that keeps
    // growing is no longer cut.
    constexpr int roundsWithCut = 8;
    std::int64_t size = out.sizeWhenOpened();
    Layout layout;
    std::error_code error;
    for (int round = 0;; ++round) {
        error = layOut(out, size, lines, round < roundsWithCut, layout);
        if (error || layout.kept == size) {
            break;
        }
        std::int64_t now = 0;
        error = out.currentSize(now);
        if (error || now == size) {
            break;
        }
        size = now;
    }
    if (!error && layout.kept < size) {
        error = out.truncate(layout.kept);
    }
    if (!error) {
        error = out.append(layout.pending, layout.kept);
    }
    const std::error_code closeError = out.close();
    if (!error) {
        error = closeError;
    }
    if (error) {
        return StoreResult::failure(failureReason(error, path, Entry::File));
    }
    return {};
}

} // namespace verbilon
