/*
 * Builds the file names one letter may go by. Its byte is checked first, then the capital and
 * small forms each get a UTF-8 name, a path and an id at the same index; entries from count on
 * stay empty.
 */
#include "engine/LetterNames.h"

#include "files/FileNames.h"
#include "files/InputFile.h"
#include "text/Cp1251.h"

#include <string>

namespace verbilon {

LetterNames LetterNames::of(const std::filesystem::path& folder, std::string_view letter) {
    LetterNames names;
    const auto add = [&](std::string_view name, std::uint16_t id) {
        const std::filesystem::path fileName = pathFromUtf8(text::toUtf8(name) + ".txt");
        names.ids[names.count] = id;
        names.fileNames[names.count] = fileName.native();
        names.paths[names.count++] = folder / fileName;
    };
    if (letter.empty()) {
        add(letter, 256);
        return names;
    }
    const char given = letter.front();
    if (!canStandInFileName(static_cast<unsigned char>(given))) {
        return names;
    }
    const char upper = text::toUpper(given);
    const char lower = text::toLower(given);
    // Goes through unsigned char because a signed char 0xE0 would turn into id 65504 instead of
    // 224.
    add(std::string_view(&upper, 1), static_cast<unsigned char>(upper));
    if (lower != upper) {
        // Giving 'a' lists A.txt, then a.txt, and sets given to 1.
        names.given = given == upper ? 0 : 1;
        add(std::string_view(&lower, 1), static_cast<unsigned char>(lower));
    }
    return names;
}

} // namespace verbilon
