#include "model/assetfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace AssetFile {

namespace {

// Drops what was written: committing a cancelled file removes its temporary file now rather
// than when the QSaveFile goes.
bool cancel(QSaveFile& file)
{
    file.cancelWriting();
    file.commit();
    return false;
}

} // namespace

bool write(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        return cancel(file);
    }
    return commit(file);
}

bool commit(QSaveFile& file)
{
    if (!file.isOpen()) {
        return false;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        return cancel(file);
    }
    return file.commit();
}

bool writeImage(const QString& fileName, const QImage& image, const char* format, int quality)
{
    // Encoded in memory first: an image writer need not check every write it makes.
    const QByteArray suffix = QFileInfo(fileName).suffix().toLatin1();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, format ? format : suffix.constData(), quality)) {
        return false;
    }
    return write(fileName, bytes);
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
