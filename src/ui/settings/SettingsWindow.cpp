/*
 * Keeps the settings in the window's own controls: they are filled from the settings file at
 * creation, read directly whenever options are asked for, and written back by saveSettings.
 * Showing the window modally is done by hand, with a local event loop and the owner's windows
 * disabled around it. m_loop ties the two halves together: while it is set, closing the window
 * only ends the loop, and doShowSettings then restores the other windows and hides this one.
 */
#include "ui/settings/SettingsWindow.h"

#include "engine/PhraseOptions.h"
#include "ui/QtText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace verbilon {

namespace {

// In pixels, both around the contents and between the rows.
constexpr int Margin = 5;

} // namespace

SettingsWindow::SettingsWindow(QWidget* owner, ProgramSettings settingsFile)
    : ChildWindow(owner, QStringLiteral("Настройки"), QSize(400, 210)),
      m_settingsFile(std::move(settingsFile)), m_wordCharsEdit(new QLineEdit(this)),
      m_label(new QLabel(QStringLiteral("Символы в словах:"), this)),
      m_closeButton(new QPushButton(QStringLiteral("Закрыть"), this)),
      m_lowerCaseBox(new QCheckBox(QStringLiteral("Приводить к нижнему регистру"), this)),
      m_baseFormBox(new QCheckBox(QStringLiteral("Словарная форма"), this)),
      m_contentOnlyBox(new QCheckBox(QStringLiteral("Только знаменательные слова"), this)),
      m_shapeLabel(new QLabel(QStringLiteral("Форма фразы:"), this)),
      m_shapeBox(new QComboBox(this)),
      m_noRepeatBox(new QCheckBox(QStringLiteral("Без повторов"), this)) {
    setObjectName(QStringLiteral("settingsWindow"));
    m_wordCharsEdit->setObjectName(QStringLiteral("wordCharsEdit"));
    m_label->setObjectName(QStringLiteral("wordCharsLabel"));
    m_label->setBuddy(m_wordCharsEdit);
    m_wordCharsEdit->setAccessibleName(QStringLiteral("Символы в словах"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_lowerCaseBox->setObjectName(QStringLiteral("lowerCaseBox"));
    m_baseFormBox->setObjectName(QStringLiteral("baseFormBox"));
    m_contentOnlyBox->setObjectName(QStringLiteral("contentOnlyBox"));
    m_shapeBox->setObjectName(QStringLiteral("shapeBox"));
    // In the order of the shapes' numbers.
    m_shapeBox->addItems({QStringLiteral("Случайные слова"),
                          QStringLiteral("Прилагательные и существительное"),
                          QStringLiteral("Как название учреждения")});
    // As wide as its longest item, so that no choice is cut.
    m_shapeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_shapeLabel->setObjectName(QStringLiteral("shapeLabel"));
    m_shapeLabel->setBuddy(m_shapeBox);
    m_shapeBox->setAccessibleName(QStringLiteral("Форма фразы"));
    m_noRepeatBox->setObjectName(QStringLiteral("noRepeatBox"));
    move(35, 105);
    layOut();

    // Enter does not press "Закрыть"; Escape closes the window as any child window.
    m_closeButton->setAutoDefault(false);
    m_closeButton->setDefault(false);
    // The calls form a chain, each starting from the control the one before ended with, so a new
    // control has to be linked in at its place. «Закрыть» comes second here although it stands at
    // the bottom.
    setTabOrder(m_wordCharsEdit, m_closeButton);
    setTabOrder(m_closeButton, m_lowerCaseBox);
    setTabOrder(m_lowerCaseBox, m_baseFormBox);
    setTabOrder(m_baseFormBox, m_contentOnlyBox);
    setTabOrder(m_contentOnlyBox, m_shapeBox);
    setTabOrder(m_shapeBox, m_noRepeatBox);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    showStored();
}

void SettingsWindow::layOut() {
    // One control a row, from the top: each as large as its text needs in the desktop's font,
    // whatever the scale, and a new setting is one more row. «Закрыть» closes the window at the
    // bottom right.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(Margin, Margin, Margin, Margin);
    rows->setSpacing(Margin);
    // The inner layouts are made without a parent; addLayout hands them to the outer one, which
    // then owns them.
    m_harvestRows = new QVBoxLayout;
    m_harvestRows->setSpacing(Margin);
    m_harvestRows->addWidget(m_label);
    m_harvestRows->addWidget(m_wordCharsEdit);
    m_harvestRows->addWidget(m_lowerCaseBox);
    m_harvestRows->addWidget(m_baseFormBox);
    m_harvestRows->addWidget(m_contentOnlyBox);
    rows->addLayout(m_harvestRows);
    m_phraseRows = new QVBoxLayout;
    m_phraseRows->setSpacing(Margin);
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(m_shapeLabel);
    shapeRow->addWidget(m_shapeBox);
    // Takes the rest of the row's width, so the box keeps its own size next to its label.
    shapeRow->addStretch();
    m_phraseRows->addLayout(shapeRow);
    m_phraseRows->addWidget(m_noRepeatBox);
    rows->addLayout(m_phraseRows);
    // Takes the spare height, which keeps the settings at the top and the button at the bottom.
    rows->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_closeButton);
    rows->addLayout(buttonRow);
    fitFrame();
}

void SettingsWindow::showStored() {
    const ProgramSettings::Values stored = m_settingsFile.read();
    m_wordCharsEdit->setText(toQString(stored.get(settings::WordChars)));
    m_lowerCaseBox->setChecked(stored.get(settings::LowerCase));
    m_baseFormBox->setChecked(stored.get(settings::BaseForm));
    m_contentOnlyBox->setChecked(stored.get(settings::ContentOnly));
    // An item's index is its shape's number, so the items must keep the order of the enumeration.
    // phraseShapeOf turns the stored number into a shape before it selects an item.
    m_shapeBox->setCurrentIndex(static_cast<int>(phraseShapeOf(stored.phraseShape())));
    m_noRepeatBox->setChecked(stored.get(settings::NoRepeats));
    m_wordCharsEdit->home(false); // show the set from its beginning
}

// Returns only after the window is closed, except when it is already open: a second call, made
// from within the running loop, just brings the window forward and returns at once.
void SettingsWindow::doShowSettings(const Value& /*ignored*/) {
    if (m_loop) {
        showActivated();
        return;
    }
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Disabling the owner takes the focus out of it; it goes back where the user left it.
    const QPointer<QWidget> focus = owner ? owner->focusWidget() : nullptr;
    // Holds just the windows disabled by this call, so one that was disabled before stays so
    // afterwards. The guarded pointers allow for a window destroyed while the loop runs.
    std::vector<QPointer<QWidget>> disabled;
    if (owner) {
        // The owned windows come before the owner: once it is disabled they read as disabled too,
        // and would be missing from the list of those to enable again.
        for (QWidget* window : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (window != this && window->isWindow() && window->isVisible() &&
                window->isEnabled()) {
                window->setEnabled(false);
                disabled.emplace_back(window);
            }
        }
        if (owner->isEnabled()) {
            owner->setEnabled(false);
            disabled.emplace_back(owner);
        }
        setEnabled(true); // disabling the owner has disabled its windows, this one too
    }

    QEventLoop loop;
    // Points to a local object, so it must be cleared as soon as exec returns; closeEvent would
    // otherwise call a loop that no longer exists.
    m_loop = &loop;
    showActivated();
    m_wordCharsEdit->setFocus();
    loop.exec(); // ends on close, or with every loop when the program quits
    m_loop = nullptr;

    // The others are enabled and the owner activated while this window is still shown, so that
    // activation can pass straight to the owner when this one is hidden.
    for (const QPointer<QWidget>& window : disabled) {
        if (window) {
            window->setEnabled(true);
        }
    }
    if (owner) {
        owner->activateWindow();
    }
    hide();
    // Null when there was no owner, when nothing in it had the focus, or when that control has
    // since been destroyed.
    if (focus) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

HarvestOptions SettingsWindow::harvestOptions() const {
    HarvestOptions options;
    options.wordChars = fromQString(m_wordCharsEdit->text());
    options.lowerCase = m_lowerCaseBox->isChecked();
    options.baseForm = m_baseFormBox->isChecked();
    options.contentOnly = m_contentOnlyBox->isChecked();
    return options;
}

PhraseOptions SettingsWindow::phraseOptions() const {
    PhraseOptions options;
    // The same conversion as for the stored number in showStored, so a choice means the same shape
    // before and after it is saved.
    options.shape = phraseShapeOf(m_shapeBox->currentIndex());
    options.noRepeats = m_noRepeatBox->isChecked();
    return options;
}

// The shape box is written under two keys: Shape takes its index, AgreeWords only whether that
// index is 1. With the third item chosen, Shape is 2 and AgreeWords false. Keep the two in step
// when the items change.
std::optional<ProfileFailure> SettingsWindow::saveSettings() const {
    return m_settingsFile.write({store(settings::WordChars, fromQString(m_wordCharsEdit->text())),
                                 store(settings::LowerCase, m_lowerCaseBox->isChecked()),
                                 store(settings::AgreeWords, m_shapeBox->currentIndex() == 1),
                                 store(settings::NoRepeats, m_noRepeatBox->isChecked()),
                                 store(settings::Shape, m_shapeBox->currentIndex()),
                                 store(settings::BaseForm, m_baseFormBox->isChecked()),
                                 store(settings::ContentOnly, m_contentOnlyBox->isChecked())});
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    if (m_loop) {
        // doShowSettings enables the other windows again first, then hides this one.
        event->ignore();
        // quit only asks the loop to end; exec returns after this handler has, so the window is
        // still whole here.
        m_loop->quit();
        return;
    }
    // With no loop running there is nothing to restore, and the window closes as usual.
    event->accept();
}

} // namespace verbilon
