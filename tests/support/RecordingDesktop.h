/*
 * Stands in for the desktop in tests: each request is logged in a public field and returns at
 * once, with no window shown. A test fills the two answer queues beforehand, has the program act,
 * then reads the logs; answers are used front first, one a call.
 */
#pragma once

#include "ui/DesktopServices.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace verbilon::test {

// Records what the program asks of the desktop and answers file dialogs from a queue.
class RecordingDesktop : public DesktopServices {
public:
    struct Box {
        QString text;
        QString caption;
        // True only from showInfoBox; a message box and a question look alike here.
        bool information = false;
        QString details;
    };

    std::vector<Box> boxes;        // questions too
    std::deque<bool> yesNoAnswers; // empty queue: No
    QStringList opened;
    // What openDocument returns; the name is logged either way.
    bool openSucceeds = true;
    std::vector<FileDialogRequest> dialogRequests;
    std::deque<std::optional<FileDialogAnswer>> dialogAnswers; // empty queue: cancel

    void showMessageBox(QWidget*, const QString& text, const QString& caption) override {
        boxes.push_back({text, caption, false, {}});
    }
    void showInfoBox(QWidget*, const QString& text, const QString& caption,
                     const QString& details) override {
        boxes.push_back({text, caption, true, details});
    }
    bool askYesNo(QWidget*, const QString& text, const QString& caption) override {
        boxes.push_back({text, caption, false, {}});
        // With {true, false} queued, three questions get Yes, No, No.
        if (yesNoAnswers.empty()) {
            return false;
        }
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    bool openDocument(const QString& nameOrAddress) override {
        opened << nameOrAddress;
        return openSucceeds;
    }
    std::optional<FileDialogAnswer> askFileName(QWidget*,
                                                const FileDialogRequest& request) override {
        dialogRequests.push_back(request);
        // An empty queue and a queued nullopt both cancel, but the nullopt is also used up:
        // {nullopt, answer} cancels the first dialog and answers the second.
        if (dialogAnswers.empty() || !dialogAnswers.front()) {
            if (!dialogAnswers.empty()) {
                dialogAnswers.pop_front();
            }
            return std::nullopt;
        }
        // Copied field by field: copying the optional trips a false maybe-uninitialized warning.
        FileDialogAnswer answer{dialogAnswers.front()->path, dialogAnswers.front()->selectedFilter};
        dialogAnswers.pop_front();
        return answer;
    }
};

} // namespace verbilon::test
