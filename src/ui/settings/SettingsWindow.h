#pragma once

#include "engine/HarvestOptions.h"
#include "engine/PhraseOptions.h"
#include "settings/ProgramSettings.h"
#include "ui/ChildWindow.h"
#include "ui/elements/Value.h"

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

    // The word characters (the field's text, Windows-1251) and the three boxes of harvesting.
    HarvestOptions harvestOptions() const;
    // The phrase shape chosen and the no-repeat box.
    PhraseOptions phraseOptions() const;

    // Writes its values to the settings file; the reason when one could not be written.
    std::optional<ProfileFailure> saveSettings() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut();
    // The values of the settings file.
    void showStored();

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
