#include "ui/help/AboutText.h"

#include "text/Cp1251.h"
#include "ui/help/WebAddresses.h"

namespace verbilon {

std::string AboutText() {
    const std::string lines[] = {
        "Программа: Вербилон",
        "Версия: 1.1",
        "Разработчики: группа \"Кронис\"",
        "Полностью оформлено: 28.07.2009 г",
        "Интерфейс: русский",
        "Статус: бесплатная",
        "Реклама при закрытии: нет",
        "",
        "Сайт разработчиков: " + std::string(SiteAddress),
        "Страница программы: " + std::string(ProgramPageAddress),
        "Электронная почта: " + std::string(ContactAddress),
    };
    std::string joined = lines[0];
    for (std::size_t i = 1; i < std::size(lines); ++i) {
        joined += "\r\n" + lines[i];
    }
    return text::fromUtf8(joined);
}

} // namespace verbilon
