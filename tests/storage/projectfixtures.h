#pragma once

#include "storage/projectfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// Archive entries held in memory, with a record of every name the reader asked for.
struct FakeArchive
{
    QMap<QString, QByteArray> entries;
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();

    ProjectFile::EntryReader reader() const
    {
        const QMap<QString, QByteArray> copy = entries;
        const std::shared_ptr<QStringList> log = asked;
        return [copy, log](const QString& name) {
            log->append(name);
            return copy.value(name);
        };
    }
};

// An archive of one entry (an empty one reads as missing).
inline FakeArchive archiveHolding(const QString& name, const QByteArray& bytes)
{
    FakeArchive archive;
    archive.entries.insert(name, bytes);
    return archive;
}

// A JSON object from its text; the fixtures are written as the file would hold them.
inline QJsonObject jsonObject(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// An object as it reads back from a file: written and parsed again, so that it compares equal
// to a fixture parsed from text whatever number types the writer used.
inline QJsonObject reparsed(const QJsonObject& object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson()).object();
}

inline QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// An indexed picture whose pixel at (x, y) is (x + 3y) mod 256, with the given colour table
// (none: it is written as a greyscale PNG).
inline QImage countingPicture(int width, int height, const QList<QRgb>& colours = {})
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.scanLine(y)[x] = uchar((x + 3 * y) % 256);
        }
    }
    return image;
}

// 256 distinct opaque colours.
inline QList<QRgb> distinctColours()
{
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.append(qRgb(i, 255 - i, (i * 7) % 256));
    }
    return colours;
}

inline QString bracedId(const char* text)
{
    return QUuid::fromString(QLatin1String(text)).toString(QUuid::WithBraces);
}
