#pragma once

#include "elements/Value.h"
#include "settings/ProgramSettings.h"
#include "ui/ChildWindow.h"

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace verbilon {

// The settings that steer harvesting: the characters that make up words, whether words are
// converted to small letters, filed as their lemmas, and whether function words and names are
// left out; and two that shape phrases: the form of a phrase (random words,
// adjectives that agree with a closing noun, or a name built as an institution's), and whether a
// phrase may use a word twice. What the window shows is the setting,
// at once; there is no OK and no Cancel. The values come from the settings file at creation and go
// back to it through saveSettings.
class SettingsWindow : public ChildWindow {
    Q_OBJECT

public:
    SettingsWindow(QWidget* owner, ProgramSettings settingsFile);

    // Shows the window modally over its owner and returns when it has been closed (or the program
    // is ending). The owner and its other visible windows are disabled meanwhile.
    void doShowSettings(const Value& ignored = {});

    // The word-character field's text, Windows-1251.
    Value wordChars() const;
    // 1 when the lower-case box is ticked, 0 when clear.
    Value lowerCaseFlag() const;
    // 1 when the base-form box is ticked, 0 when clear.
    Value baseFormFlag() const;
    // 1 when the content-words box is ticked, 0 when clear.
    Value contentOnlyFlag() const;
    // The number of the phrase shape chosen, as the settings file keeps it.
    Value shapeNumber() const;
    // 1 when the no-repeat box is ticked, 0 when clear.
    Value noRepeatFlag() const;

    // Writes its values to the settings file; the reason when one could not be written.
    std::optional<ProfileFailure> saveSettings() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ProgramSettings m_settingsFile;
    QLineEdit* m_wordCharsEdit;
    QLabel* m_label;
    QPushButton* m_closeButton;
    QCheckBox* m_lowerCaseBox;
    QCheckBox* m_baseFormBox;
    QCheckBox* m_contentOnlyBox;
    QLabel* m_shapeLabel;
    QComboBox* m_shapeBox;
    QCheckBox* m_noRepeatBox;
    // The rows of the harvest's settings and of the phrases' settings: a new setting is a row
    // added to its group.
    QVBoxLayout* m_harvestRows;
    QVBoxLayout* m_phraseRows;
    QEventLoop* m_loop = nullptr;
};

} // namespace verbilon
