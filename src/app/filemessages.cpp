/*
 * Shows the fixed warnings for failed exports and imports, and splits file names for their
 * callers.
 */
#include "app/filemessages.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QString>

namespace FileMessages {

void exportFailed()
{
    QMessageBox::warning(nullptr, QStringLiteral("Save Error"),
                         QStringLiteral("There was a problem exporting data"), QMessageBox::Ok);
}

void importFailed()
{
    QMessageBox::warning(nullptr, QStringLiteral("Import Error"),
                         QStringLiteral("There was a problem importing data"), QMessageBox::Ok);
}

QString baseName(const QString& file)
{
    // "maps/hero.v2.png" gives "hero".
    return QFileInfo(file).baseName();
}

QString suffix(const QString& file)
{
    // "hero.v2.PNG" gives "png", so callers can compare without regard to case.
    return QFileInfo(file).suffix().toLower();
}

} // namespace FileMessages
