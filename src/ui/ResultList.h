#pragma once

#include "elements/Output.h"

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <string>

namespace verbilon {

class DesktopServices;

// The list of phrases: one Windows-1251 text whose lines end with CR LF, shown one line per text
// block. An LF or a CR that is not part of a CR LF stays inside its line and is shown as its
// control picture.
class ResultList : public QPlainTextEdit {
    Q_OBJECT

public:
    ResultList(const EventDelivery& delivery, DesktopServices& desktop, QWidget* parent = nullptr);

    Output onListChanged;

    void doAddLine(const Value& line);
    void doClearList(const Value& ignored = {});
    // File names are UTF-8, the file system's form.
    void doLoadList(const Value& fileName);
    void doSaveList(const Value& fileName);

    // 1 for an empty text, and one more for every CR LF.
    std::int32_t LineCount() const;

    // The whole text, lines separated by CR LF.
    std::string listText() const;

    static QString toDisplay(std::string_view cp1251);
    static std::string fromDisplay(const QString& line);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void changeByProgram(const std::function<void()>& change);

    DesktopServices& m_desktop;
    bool m_changingByProgram = false;
};

} // namespace verbilon
