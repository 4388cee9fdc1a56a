#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <cstddef>

namespace verbilon {

// The commands of the main window. Each is one action (CommandActions) that its row below
// describes and MainWiring gives a handler; the command bar and the help menu show the actions
// in the order of their rows. A new command is one row and one handler.
enum class Command {
    Load,
    Save,
    Clear,
    AddWord,
    Harvest,
    Settings,
    Help,
    HelpMenu, // the arrow part of the help button: the help menu, under its button
    About,
    Support,
    UndoFiling, // takes back the last harvest or the words added since
};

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

struct CommandRow {
    bool separator = true;
    Command command = {};
    // Latin: the action is named name + "Action", its button name + "Button", and a command bar
    // image is found by it.
    const char* name = "";
    const char* caption = ""; // UTF-8
    CommandKeys keys;
    // A command bar button with an arrow part: the row of the arrow's command.
    const CommandRow* arrow = nullptr;
};

constexpr CommandRow command(Command command, const char* name, const char* caption,
                             CommandKeys keys = {}) {
    return {false, command, name, caption, keys};
}
constexpr CommandRow withArrow(CommandRow row, const CommandRow& arrow) {
    row.arrow = &arrow;
    return row;
}
inline constexpr CommandRow Separator{};

// The arrow part of the help button.
inline constexpr CommandRow HelpMenuCommand =
    command(Command::HelpMenu, "helpMenu", "Меню справки", {{}, Qt::SHIFT | Qt::Key_F1});

inline constexpr CommandRow CommandBarRows[] = {
    command(Command::Load, "load", "Загрузить...", {QKeySequence::Open, Qt::CTRL | Qt::Key_O}),
    command(Command::Save, "save", "Сохранить...", {QKeySequence::Save, Qt::CTRL | Qt::Key_S}),
    command(Command::Clear, "clear", "Очистить", {{}, Qt::CTRL | Qt::Key_L}),
    Separator,
    command(Command::AddWord, "addword", "Добавить слово...", {{}, Qt::CTRL | Qt::Key_D}),
    command(Command::Harvest, "harvest", "Добавить из файла...", {{}, Qt::CTRL | Qt::Key_I}),
    Separator,
    command(Command::Settings, "settings", "Настройки",
            {QKeySequence::Preferences, Qt::CTRL | Qt::Key_Comma}),
    withArrow(command(Command::Help, "help", "Справка",
                      {QKeySequence::HelpContents, QKeyCombination(Qt::Key_F1)}),
              HelpMenuCommand),
};

// A command that stands on the bar as well is the same action: the menu shows its own caption
// for it, and the bar row gives the rest.
inline constexpr CommandRow HelpMenuRows[] = {
    command(Command::Help, "help", "Вызов справки"),
    command(Command::About, "about", "О программе", {{}, Qt::CTRL | Qt::SHIFT | Qt::Key_A}),
    Separator,
    command(Command::Support, "support", "ПОМОЧЬ АВТОРАМ (реклама)",
            {{}, Qt::CTRL | Qt::SHIFT | Qt::Key_H}),
};

// Commands of the window that stand on neither: their keys, and a button where they are offered.
inline constexpr CommandRow WindowRows[] = {
    command(Command::UndoFiling, "undoFiling", "Отменить добавление",
            {{}, Qt::CTRL | Qt::ALT | Qt::Key_Z}),
};

} // namespace verbilon
