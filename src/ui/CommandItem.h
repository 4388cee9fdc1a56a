#pragma once

#include <QList>
#include <QString>

namespace verbilon {

// One item of a command bar's or a menu's item text. The text holds one item per line, lines
// separated by CR LF; every item, separators too, has a position counted from 0.
struct CommandItem {
    enum class Kind {
        Separator, // the item "-"
        Plain,
        DropDown, // a leading "^": a button with an arrow part
    };

    Kind kind = Kind::Plain;
    QString caption; // without the "^"; empty for a separator

    static QList<CommandItem> parse(const QString& itemText);
};

} // namespace verbilon
