/*
 * Chooses between the portable layout and the per-user one, and gets the per-user folders ready.
 * `find` looks at what lies around the executable and asks `userFolders` for the user's paths,
 * falling back on `portable` when there are none. The layout it settles on is kept in
 * `m_installed` and `m_starter`, which `prepare` reads later to decide whether to create anything
 * and what to copy. `prepare` therefore has to run before a new user's dictionary folder can be
 * expected to exist.
 */
#include "settings/DataFolders.h"

#include "settings/ProgramSettings.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace verbilon {

namespace fs = std::filesystem;

namespace {

const fs::path DictionaryName(u8"Словари");

bool isWritableFolder(const fs::path& folder) {
#ifdef _WIN32
    return _waccess(folder.c_str(), 2) == 0;
#else
    return access(folder.c_str(), W_OK) == 0;
#endif
}

struct UserFolders {
    fs::path dictionary;
    fs::path settings;
};

#ifdef _WIN32
// Environment values are UTF-8: on Windows a path made from a plain string would be read in the
// ANSI code page.
fs::path pathFromUtf8(const std::string& value) {
    return fs::path(std::u8string(value.begin(), value.end()));
}

// Each user's dictionary and settings on Windows: %APPDATA%\Вербилон.
std::optional<UserFolders> userFolders(const DataFolders::Environment& environment) {
    const auto appData = environment("APPDATA");
    if (!appData || !pathFromUtf8(*appData).is_absolute()) {
        return std::nullopt;
    }
    const fs::path folder = pathFromUtf8(*appData) / fs::path(u8"Вербилон");
    return UserFolders{folder / DictionaryName, folder};
}
#else
// An XDG variable counts only when it holds an absolute path.
std::optional<fs::path> xdgFolder(const DataFolders::Environment& environment, const char* name,
                                  const fs::path& homeDefault) {
    // A relative value is ignored like an unset one and the search goes on to HOME: with
    // HOME=/home/a and XDG_DATA_HOME=data the result is /home/a/.local/share.
    if (const auto value = environment(name); value && fs::path(*value).is_absolute()) {
        return fs::path(*value);
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return fs::path(*home) / homeDefault;
    }
    return std::nullopt;
}

std::optional<UserFolders> userFolders(const DataFolders::Environment& environment) {
    const auto data = xdgFolder(environment, "XDG_DATA_HOME", fs::path(".local") / "share");
    const auto config = xdgFolder(environment, "XDG_CONFIG_HOME", ".config");
    // One missing folder drops both, so the dictionary and the settings are never split between
    // the user's folders and the executable's.
    if (!data || !config) {
        return std::nullopt;
    }
    return UserFolders{*data / "verbilon" / DictionaryName, *config / "verbilon"};
}
#endif

// Returns an optional rather than a bare Failure so that it can stand opposite std::nullopt in the
// conditional returns of `prepare`.
std::optional<DataFolders::Failure> failure(const fs::path& folder, const std::error_code& error) {
    return DataFolders::Failure{folder, error};
}

} // namespace

DataFolders DataFolders::portable(const fs::path& executableDir) {
    DataFolders folders;
    folders.m_dictionary = executableDir / DictionaryName;
    folders.m_settingsDirectory = executableDir;
    folders.m_morphology = morphologyBeside(executableDir);
    return folders;
}

// The second path is returned without checking that it exists. For /opt/v/bin it is
// /opt/v/share/verbilon/morphology; `executableDir` must carry no trailing separator, or
// `parent_path` would only strip that.
fs::path DataFolders::morphologyBeside(const fs::path& executableDir) {
    std::error_code error;
    const fs::path beside = executableDir / MorphologyName;
    if (fs::is_directory(beside, error)) {
        return beside;
    }
    return executableDir.parent_path() / "share" / "verbilon" / MorphologyName;
}

fs::path DataFolders::starterBeside(const fs::path& executableDir) {
    return executableDir.parent_path() / "share" / "verbilon" / DictionaryName;
}

DataFolders DataFolders::find(const fs::path& executableDir, const Environment& environment) {
    std::error_code error;
    const fs::path starter = starterBeside(executableDir);
    const bool hasStarter = fs::is_directory(starter, error);
    // A dictionary already beside the executable wins even over a starter. Without one, a starter
    // rules out the portable layout even if the folder is writable, so a privileged user running
    // an installed program gets no data in bin/.
    if (fs::exists(executableDir / DictionaryName, error) ||
        (!hasStarter && isWritableFolder(executableDir))) {
        return portable(executableDir);
    }
    const auto user = userFolders(environment);
    if (!user) {
        return portable(executableDir); // no home to go to
    }
    DataFolders folders;
    folders.m_dictionary = user->dictionary;
    folders.m_settingsDirectory = user->settings;
    // An empty path tells `prepare` to make an empty dictionary folder instead of copying.
    folders.m_starter = hasStarter ? starter : fs::path();
    folders.m_morphology = morphologyBeside(executableDir);
    folders.m_installed = true;
    return folders;
}

DataFolders::Environment DataFolders::processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
#ifdef _WIN32
        // Widened character by character, which is right only for ASCII names such as APPDATA.
        const std::string narrow(name);
        const wchar_t* value = _wgetenv(std::wstring(narrow.begin(), narrow.end()).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        // Going through a path yields UTF-8, the encoding `pathFromUtf8` expects back.
        const std::u8string utf8 = fs::path(value).u8string();
        return std::string(utf8.begin(), utf8.end());
#else
        const char* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
#endif
    };
}

fs::path DataFolders::settingsFile() const {
    return ProgramSettings::in(m_settingsDirectory).path();
}

std::optional<DataFolders::Failure> DataFolders::prepare() const {
    // The portable layout needs no folders made, and nothing is copied into it.
    if (!m_installed) {
        return std::nullopt;
    }
    std::error_code error;
    fs::create_directories(m_settingsDirectory, error);
    if (error) {
        return failure(m_settingsDirectory, error);
    }
    // An existing dictionary is left untouched, so the user's changes survive later starts.
    if (fs::exists(m_dictionary, error)) {
        return std::nullopt;
    }
    // On Windows this is the settings folder made above; elsewhere it lies under the separate data
    // folder and may still be missing.
    fs::create_directories(m_dictionary.parent_path(), error);
    if (error) {
        return failure(m_dictionary.parent_path(), error);
    }
    if (m_starter.empty()) {
        // A folder that another process made in the meantime is not an error here.
        fs::create_directory(m_dictionary, error);
        return error ? failure(m_dictionary, error) : std::nullopt;
    }
    // Copied whole into a new folder, then renamed into place: another copy of the program
    // starting at the same time never sees half a dictionary.
    fs::path partial = m_dictionary;
    // The process id keeps two running copies apart: process 4217 fills Словари.new-4217. `+=`
    // extends the last name, where `/` would go one level down; staying beside the target lets the
    // rename work within one parent folder.
    partial += ".new-" + std::to_string(
#ifdef _WIN32
                             static_cast<long>(_getpid())
#else
                             static_cast<long>(getpid())
#endif
                         );
    // Clears what an interrupted run with the same process id may have left; a missing folder is
    // no error.
    fs::remove_all(partial, error);
    fs::copy(m_starter, partial, fs::copy_options::recursive, error);
    if (error) {
        // Cleaning up with a second code keeps `error` intact for the report.
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        return failure(m_dictionary, error);
    }
    // The starter is installed read-only; the user's copy is the user's to grow.
    for (const auto& entry : fs::recursive_directory_iterator(partial, error)) {
        // Adding leaves the other bits alone, such as the search permission a subfolder already
        // has.
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, error);
    }
    // The iterator visits only what is inside `partial`, so the folder itself is handled here,
    // with the search permission a folder needs.
    fs::permissions(partial, fs::perms::owner_all, fs::perm_options::add, error);
    fs::rename(partial, m_dictionary, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        // Another copy of the program may have put its own there first.
        return fs::is_directory(m_dictionary, ignored) ? std::nullopt
                                                       : failure(m_dictionary, error);
    }
    return std::nullopt;
}

} // namespace verbilon
