/*
 * Replaces a file by way of a temporary one in the same folder. The path goes through
 * followLinks(), createNew() opens a temporary under a random name, and produce writes into it.
 * Only when it is flushed and closed does it take the old file's place; a failure reported on the
 * way removes it again. The overload that takes bytes wraps them in a single put.
 */
#include "files/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include "files/WindowsFiles.h"

#include <io.h>
#else
#include <unistd.h>
#endif

namespace verbilon {
namespace {

namespace fs = std::filesystem;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Opens a file that did not exist before, so nothing of someone else's is overwritten.
std::FILE* createNew(const fs::path& path) {
#ifdef _WIN32
    std::error_code error;
    const int fd = windows::open(path, windows::Open::CreateAppend, error);
    if (fd < 0) {
        // The caller tells a name already taken from other failures by errno, so the code is
        // handed over there. A value of another category is no errno and becomes EIO.
        errno = error.category() == std::generic_category() ? error.value() : EIO;
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    // _fdopen takes the descriptor over only when it succeeds.
    if (!file) {
        _close(fd);
    }
    return file;
#else
    // The x makes the open fail with EEXIST when the name is taken.
    return std::fopen(path.c_str(), "wbx");
#endif
}

bool flushToDisk(std::FILE* file) {
    // The bytes have to leave the stdio buffer first, since the sync below covers only what the
    // system already has.
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

fs::path followLinks(const fs::path& path) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        fs::path target = fs::weakly_canonical(path, error);
        if (!error) {
            return target;
        }
    }
    return path;
}

} // namespace

std::error_code replaceFile(const fs::path& requested, std::string_view bytes) {
    return replaceFile(requested, [bytes](const PutBytes& put) {
        return put(bytes) ? std::error_code() : lastError();
    });
}

std::error_code replaceFile(const fs::path& requested,
                            const std::function<std::error_code(const PutBytes& put)>& produce) {
    const fs::path path = followLinks(requested);
    std::error_code error;
    const fs::file_status old = fs::status(path, error);

    std::random_device random;
    fs::path temporary;
    std::FILE* file = nullptr;
    // Only a taken name leads to another attempt; other errors return at once.
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        temporary = path;
        // For notes.txt this gives a name such as .notes.txt.0012abcd.tmp in the same folder, so
        // the rename stays within one directory.
        temporary.replace_filename(
            u8"." + path.filename().u8string() +
            std::u8string(suffix, suffix + std::char_traits<char>::length(suffix)));
        file = createNew(temporary);
        if (!file && errno != EEXIST) {
            return lastError();
        }
    }
    if (!file) {
        return std::make_error_code(std::errc::file_exists);
    }

    std::error_code writeError = produce([file](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    const bool written = !writeError;
    const bool flushed = written && flushToDisk(file);
    // Read before fclose, which may change errno.
    if (written && !flushed) {
        writeError = lastError();
    }
    const bool closed = std::fclose(file) == 0;
    // A close error counts only when nothing failed earlier, so the first reason is the one
    // returned.
    if (written && flushed && !closed) {
        writeError = lastError();
    }
    if (!written || !flushed || !closed) {
        fs::remove(temporary, error);
        return writeError;
    }

#ifdef _WIN32
    // A file's permissions come from its folder here, as the old file's did; a read-only file
    // is not replaced.
    error = windows::moveReplacing(temporary, path);
#else
    if (fs::exists(old)) {
        fs::permissions(temporary, old.permissions(), error);
    }
    fs::rename(temporary, path, error);
#endif
    if (error) {
        // remove() overwrites error, so the reason is saved first.
        const std::error_code renameError = error;
        fs::remove(temporary, error);
        return renameError;
    }
    return {};
}

} // namespace verbilon
