/*
 * Cleans the asset name before the suffix is appended: "../a" with ".bin" becomes ".._a" in the
 * first loop, "___a" in the second, then "___a.bin".
 */
#include "model/exportpath.h"

#include <QDir>

QString exportFilePath(const QString& folder, const QString& assetName, const QString& suffix)
{
    QString safe = assetName;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    for (int i = 0; i < safe.size() && safe.at(i) == QLatin1Char('.'); ++i) {
        safe[i] = QLatin1Char('_');
    }
    if (safe.isEmpty()) {
        safe = QStringLiteral("untitled");
    }
    return QDir(folder).filePath(safe + suffix);
}
