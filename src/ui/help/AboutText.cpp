/*
 * Builds the two texts of the About message. The first is gathered as UTF-8 lines, the fixed ones
 * and then the addresses that are not empty, and is converted to Windows-1251 only once it is
 * joined. The second is cut out of the help page's HTML, from the licences heading to the end, and
 * rendered as plain text.
 */
#include "ui/help/AboutText.h"

#include "text/Cp1251.h"
#include "ui/help/WebAddresses.h"

#include <QTextDocument>
#include <vector>

namespace verbilon {

std::string AboutText(const WebAddresses& addresses) {
    std::vector<std::string> lines = {
        "Программа: Вербилон",
        "Версия: 1.1",
        "Разработчики: группа \"Кронис\"",
        "Полностью оформлено: 28.07.2009 г",
        "Интерфейс: русский",
        "Статус: бесплатная",
        "Реклама при закрытии: нет",
    };
    const std::pair<const char*, const std::string*> addressLines[] = {
        {"Сайт разработчиков: ", &addresses.site},
        {"Страница программы: ", &addresses.programPage},
        {"Электронная почта: ", &addresses.contact},
    };
    bool separated = false;
    for (const auto& [caption, address] : addressLines) {
        if (address->empty()) {
            continue;
        }
        // The empty line comes with the first address found, so with no addresses the text ends at
        // the last fixed line.
        if (!separated) {
            lines.emplace_back();
            separated = true;
        }
        lines.push_back(caption + *address);
    }
    std::string joined = lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        joined += "\r\n" + lines[i];
    }
    return text::fromUtf8(joined);
}

QString AboutDetails(HelpSystem system) {
    const QString page = helpPage(system);
    const qsizetype start = page.indexOf(QStringLiteral("<h3>Лицензии</h3>"));
    // A help page that could not be read is empty, so it ends here too, with empty details.
    if (start < 0) {
        return {};
    }
    // Plain text keeps no list marks: each item gets its bullet in the text itself.
    QString section = page.mid(start);
    section.replace(QStringLiteral("<li>"), QStringLiteral("<li>• "));
    QTextDocument document;
    document.setHtml(section);
    return document.toPlainText();
}

} // namespace verbilon
