#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace verbilon {

// Where the dictionary folder "Словари" and the settings file "Параметры.ini" are, for the window
// and the command line alike.
//
// Portable: both beside the executable. That is the layout whenever the executable's folder
// already holds a "Словари", and whenever the folder is writable and no installed starter
// dictionary lies beside it. Installed (an executable in bin/ with the starter dictionary in
// ../share/verbilon/Словари, or a folder that cannot be written): each user's dictionary is
// $XDG_DATA_HOME/verbilon/Словари (default ~/.local/share) and the settings file is in
// $XDG_CONFIG_HOME/verbilon (default ~/.config), on Windows both are in %APPDATA%\Вербилон; the
// dictionary is copied from the starter on first use.
class DataFolders {
public:
    // Reads one environment variable (UTF-8); nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    static DataFolders portable(const std::filesystem::path& executableDir);
    static DataFolders find(const std::filesystem::path& executableDir,
                            const Environment& environment);
    // The process's own environment.
    static Environment processEnvironment();

    const std::filesystem::path& dictionary() const { return m_dictionary; }
    std::filesystem::path settingsFile() const;
    bool installed() const { return m_installed; }
    // The morphological dictionary's folder: "morphology" beside the executable, else the
    // installed one in ../share/verbilon.
    const std::filesystem::path& morphology() const { return m_morphology; }
    void setMorphology(std::filesystem::path folder) { m_morphology = std::move(folder); }
    static std::filesystem::path morphologyBeside(const std::filesystem::path& executableDir);
    static constexpr const char* MorphologyName = "morphology";

    // Installed layout: makes the user's folders and copies the starter dictionary when the user
    // has none yet. Returns the folder that could not be made and why, or nothing.
    struct Failure {
        std::filesystem::path folder;
        std::error_code error;
    };
    std::optional<Failure> prepare() const;

    // Where the starter dictionary of an installed executable lies.
    static std::filesystem::path starterBeside(const std::filesystem::path& executableDir);

private:
    std::filesystem::path m_dictionary;
    std::filesystem::path m_settingsDirectory;
    std::filesystem::path m_starter;
    std::filesystem::path m_morphology;
    bool m_installed = false;
};

} // namespace verbilon
