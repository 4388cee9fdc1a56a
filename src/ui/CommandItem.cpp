/*
 * Splits item text at CR LF, one item for each line: "A\r\n-\r\n^B" gives plain A at 0, a
 * separator at 1 and drop-down B at 2.
 */
#include "ui/CommandItem.h"

namespace verbilon {

QList<CommandItem> CommandItem::parse(const QString& itemText) {
    QList<CommandItem> items;
    for (const QString& line : itemText.split(QStringLiteral("\r\n"))) {
        if (line == QLatin1String("-")) {
            items.append({Kind::Separator, QString()});
        } else if (line.startsWith(u'^')) {
            items.append({Kind::DropDown, line.mid(1)});
        } else {
            items.append({Kind::Plain, line});
        }
    }
    return items;
}

} // namespace verbilon
