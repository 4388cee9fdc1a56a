#include "ui/StoreFailureText.h"

#include "engine/StoreResult.h"
#include "files/InputFile.h"
#include "text/Cp1251.h"

#include <string_view>

namespace verbilon {

namespace {

std::string inGuillemets(std::string_view cp1251) {
    return "\xAB" + std::string(cp1251) + "\xBB";
}

// The last part of a path (the whole path when it has none, as the root), in guillemets.
std::string quotedName(const std::filesystem::path& path) {
    const std::u8string name = (path.has_filename() ? path.filename() : path).u8string();
    return inGuillemets(
        text::fromUtf8(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())));
}

} // namespace

std::string storeFailureText(const StoreResult& result) {
    using Failure = StoreResult::Failure;
    const auto said = [](const char* utf8) { return text::fromUtf8(utf8); };
    const std::string name = quotedName(result.path);
    switch (result.failure) {
    case Failure::None:
        return {};
    case Failure::NameRefused: {
        const auto byte = static_cast<unsigned char>(result.letter);
        const std::string shown = byte < 0x20 ? said("с кодом ") + std::to_string(byte)
                                              : inGuillemets(std::string_view(&result.letter, 1));
        return said("символ ") + shown + said(" не может стоять в имени файла");
    }
    case Failure::FileNotWritable:
        return said("нет права записи в файл ") + name;
    case Failure::FolderNotWritable:
        return said("нет права записи в папку ") + name;
    case Failure::NoRoomForFile:
        return said("на диске нет места для файла ") + name;
    case Failure::NoRoomForFolder:
        return said("на диске нет места для папки ") + name;
    case Failure::FolderMissing:
        return said("папка ") + name + said(" не найдена");
    case Failure::FolderNotMade:
        return said("не удалось создать папку ") + name;
    case Failure::IsAFolder:
        return name + said(" — папка, а не файл");
    case Failure::NotARegularFile:
        return name + said(" — не обычный файл");
    case Failure::NotWritten:
        return said("не удалось записать в файл ") + name;
    case Failure::WordTooLong:
        return said("слово длиннее 16 МиБ");
    case Failure::NoteNotUsable:
        return said("заметку о прерванной записи ") + name +
               said(" не удалось прочитать или стереть (её оставил другой пользователь?)");
    }
    return {};
}

std::string systemErrorText(std::error_code error) {
    using std::errc;
    const auto said = [](const char* utf8) { return text::fromUtf8(utf8); };
    if (error == errc::no_such_file_or_directory) {
        return said("файл не найден");
    }
    if (error == errc::is_a_directory) {
        return said("это папка, а не файл");
    }
    if (error == InputFile::notARegularFile() || error == errc::no_such_device_or_address) {
        return said("это не обычный файл");
    }
    if (error == errc::permission_denied || error == errc::operation_not_permitted) {
        return said("нет права доступа");
    }
    if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system) {
        return said("открыто слишком много файлов");
    }
    if (error == errc::not_enough_memory) {
        return said("не хватает памяти");
    }
    if (error == errc::io_error) {
        return said("ошибка ввода-вывода");
    }
    if (error == errc::too_many_symbolic_link_levels) {
        return said("слишком много символических ссылок");
    }
    if (error == errc::filename_too_long) {
        return said("слишком длинное имя");
    }
    return said("системная ошибка ") + std::to_string(error.value());
}

} // namespace verbilon
