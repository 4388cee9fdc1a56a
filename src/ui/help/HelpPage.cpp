/*
 * Reads the help page from the program's resources and reduces it to one system: blocks marked for
 * the other system go with their text, while the marks around the system's own blocks go and their
 * text stays.
 */
#include "ui/help/HelpPage.h"

#include <QFile>
#include <QRegularExpression>

namespace verbilon {

QString helpPage(HelpSystem system) {
    QFile page(QStringLiteral(":/help/help.html"));
    if (!page.open(QIODevice::ReadOnly)) {
        return {};
    }
    return helpPageFor(QString::fromUtf8(page.readAll()), system);
}

QString helpPageFor(const QString& html, HelpSystem system) {
    const QString other =
        system == HelpSystem::Windows ? QStringLiteral("linux") : QStringLiteral("windows");
    const QString own =
        system == HelpSystem::Windows ? QStringLiteral("windows") : QStringLiteral("linux");
    QString page = html;
    // The lazy .*? stops at the first closing mark, so text between two such blocks survives; the
    // option lets a block span several lines.
    page.remove(QRegularExpression(QStringLiteral("<!--%1-->.*?<!--/%1-->\\n?").arg(other),
                                   QRegularExpression::DotMatchesEverythingOption));
    page.remove(QRegularExpression(QStringLiteral("<!--/?%1-->\\n?").arg(own)));
    return page;
}

} // namespace verbilon
