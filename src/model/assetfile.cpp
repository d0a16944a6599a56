#include "model/assetfile.h"

#include <QDir>
#include <QSaveFile>

namespace AssetFile {

bool write(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString safeComponent(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    for (int i = 0; i < safe.size() && safe.at(i) == QLatin1Char('.'); ++i) {
        safe[i] = QLatin1Char('_');
    }
    // Qt reads a path that starts with ':' as a resource path, which QDir::filePath() keeps
    // as it is: the file would land in the working folder.
    if (safe.startsWith(QLatin1Char(':'))) {
        safe[0] = QLatin1Char('_');
    }
    return safe.isEmpty() ? QStringLiteral("untitled") : safe;
}

QString exportPath(const QString& folder, const QString& name, const QString& suffix)
{
    return QDir(folder).filePath(safeComponent(name) + suffix);
}

} // namespace AssetFile
