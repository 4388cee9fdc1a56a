#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace verbilon {

class PersistTarget;

// Ties properties of a window or control to keys of one section of the settings file. The
// binding list holds "property=key" lines separated by CR LF; texts are Windows-1251.
struct PersistBinding {
    bool enabled = false;
    std::string bindingList;
    std::string fileName;
    std::string section;
};

// Both do nothing unless the binding is enabled and its three texts are non-empty. The file is
// looked for in the given directory.
void RestorePersisted(PersistTarget& target, const PersistBinding& binding,
                      const std::filesystem::path& directory);
// Returns the reason when the file could not be written.
std::optional<std::string> SavePersisted(const PersistTarget& target, const PersistBinding& binding,
                                         const std::filesystem::path& directory);

} // namespace verbilon
