#pragma once

#include "cli/CliOptions.h"
#include "settings/DataFolders.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

class DictionaryStore;
struct HarvestOptions;

// verbilon-cli: expands abbreviations, adds words and harvests files on a dictionary folder.
// Arguments and output are UTF-8; the core works on Windows-1251.
class CliApp {
public:
    static constexpr std::string_view Version = "1.1";

    // The dictionary folder and the settings file are looked for in executableDir unless an option
    // names the folder. A progress bar is drawn on the error stream only when it is a terminal.
    explicit CliApp(const std::filesystem::path& executableDir, bool errIsTerminal = false);
    // The dictionary folder and the settings file where the folders say.
    explicit CliApp(DataFolders folders, bool errIsTerminal = false);

    // Exit status: 0 all done, 1 a word not stored, a file not read, or a word or abbreviation
    // without a Windows-1251 form left out (the rest still done), 2 a usage error.
    int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const;

    static std::string usage();

private:
    int expand(const CliOptions& options, DictionaryStore& store, std::ostream& out,
               std::ostream& err) const;
    int add(const CliOptions& options, DictionaryStore& store, std::ostream& err) const;
    int harvest(const CliOptions& options, DictionaryStore& store, std::ostream& out,
                std::ostream& err) const;
    int undo(DictionaryStore& store, std::ostream& out, std::ostream& err) const;
    // The options as given, else as the settings file has them.
    HarvestOptions harvestOptions(const CliOptions& options) const;

    DataFolders m_folders;
    bool m_errIsTerminal;
};

} // namespace verbilon
