#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <cstddef>
#include <optional>
#include <stdexcept>

namespace verbilon {

// The commands of the command bar and the items of its help menu, each named once. A command's
// position in its table is its button's or menu item's position, which is what the routers route
// by; separators count. Moving or adding a command is one row of a table.
enum class Command { Load, Save, Clear, AddWord, Harvest, Settings, Help };
enum class HelpItem { Help, About, Support };

// The keys of a command: Qt's standard key where one fits, and the conventional one as well
// where the desktop's standard set has none.
struct CommandKeys {
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    QKeyCombination conventional = QKeyCombination(Qt::Key_unknown);

    constexpr bool isEmpty() const {
        return standard == QKeySequence::UnknownKey && conventional.key() == Qt::Key_unknown;
    }
    QList<QKeySequence> sequences() const {
        QList<QKeySequence> all = QKeySequence::keyBindings(standard);
        if (conventional.key() != Qt::Key_unknown && !all.contains(QKeySequence(conventional))) {
            all.append(QKeySequence(conventional));
        }
        return all;
    }
};

enum class CommandKind {
    Separator,
    Plain,
    DropDown, // a button with an arrow part
};

struct CommandBarRow {
    CommandKind kind = CommandKind::Separator;
    Command command = {};     // not for a separator
    const char* caption = ""; // UTF-8
    const char* image = "";   // the tool bar image's name
    CommandKeys keys;         // the button's main part
    CommandKeys arrowKeys;    // the arrow part of a drop-down button; only it has them
};

struct HelpMenuRow {
    CommandKind kind = CommandKind::Separator;
    HelpItem item = {};       // not for a separator
    const char* caption = ""; // UTF-8
    CommandKeys keys;
};

constexpr CommandBarRow button(Command command, const char* caption, const char* image,
                               CommandKeys keys, CommandKeys arrowKeys = {}) {
    const CommandKind kind = arrowKeys.isEmpty() ? CommandKind::Plain : CommandKind::DropDown;
    return {kind, command, caption, image, keys, arrowKeys};
}
inline constexpr CommandBarRow Separator{};

inline constexpr CommandBarRow CommandBarRows[] = {
    button(Command::Load, "Загрузить...", "load", {QKeySequence::Open, Qt::CTRL | Qt::Key_O}),
    button(Command::Save, "Сохранить...", "save", {QKeySequence::Save, Qt::CTRL | Qt::Key_S}),
    button(Command::Clear, "Очистить", "clear", {{}, Qt::CTRL | Qt::Key_L}),
    Separator,
    button(Command::AddWord, "Добавить слово...", "addword", {{}, Qt::CTRL | Qt::Key_D}),
    button(Command::Harvest, "Добавить из файла...", "harvest", {{}, Qt::CTRL | Qt::Key_I}),
    Separator,
    button(Command::Settings, "Настройки", "settings",
           {QKeySequence::Preferences, Qt::CTRL | Qt::Key_Comma}),
    // A drop-down button: its arrow part opens the help menu.
    button(Command::Help, "Справка", "help",
           {QKeySequence::HelpContents, QKeyCombination(Qt::Key_F1)}, {{}, Qt::SHIFT | Qt::Key_F1}),
};

// The help command's main part and "Вызов справки" both open the help.
inline constexpr HelpMenuRow HelpMenuRows[] = {
    {CommandKind::Plain, HelpItem::Help, "Вызов справки", {}},
    {CommandKind::Plain, HelpItem::About, "О программе", {{}, Qt::CTRL | Qt::SHIFT | Qt::Key_A}},
    {},
    {CommandKind::Plain,
     HelpItem::Support,
     "ПОМОЧЬ АВТОРАМ (реклама)",
     {{}, Qt::CTRL | Qt::SHIFT | Qt::Key_H}},
};

inline constexpr int CommandBarSize = static_cast<int>(std::size(CommandBarRows));
inline constexpr int HelpMenuSize = static_cast<int>(std::size(HelpMenuRows));

// The position of a command; a command without a row does not compile where the position is a
// constant.
constexpr int position(Command command) {
    for (int k = 0; k < CommandBarSize; ++k) {
        if (CommandBarRows[k].kind != CommandKind::Separator &&
            CommandBarRows[k].command == command) {
            return k;
        }
    }
    throw std::logic_error("a command without a row");
}

constexpr int position(HelpItem item) {
    for (int k = 0; k < HelpMenuSize; ++k) {
        if (HelpMenuRows[k].kind != CommandKind::Separator && HelpMenuRows[k].item == item) {
            return k;
        }
    }
    throw std::logic_error("a help item without a row");
}

namespace detail {
template <typename Rows> constexpr bool eachNamedOnce(const Rows& rows) {
    for (std::size_t a = 0; a < std::size(rows); ++a) {
        for (std::size_t b = a + 1; b < std::size(rows); ++b) {
            if (rows[a].kind != CommandKind::Separator && rows[b].kind != CommandKind::Separator) {
                if constexpr (requires { rows[a].command; }) {
                    if (rows[a].command == rows[b].command) {
                        return false;
                    }
                } else if (rows[a].item == rows[b].item) {
                    return false;
                }
            }
        }
    }
    return true;
}
} // namespace detail

static_assert(detail::eachNamedOnce(CommandBarRows), "a command with two rows");
static_assert(detail::eachNamedOnce(HelpMenuRows), "a help item with two rows");

} // namespace verbilon
