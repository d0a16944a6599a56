#pragma once

#include "storage/projectfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// Ids the fixtures use, in the braced form of the files.
inline const char* const projectId = "{0f0e0d0c-0b0a-4908-8706-050403020100}";
inline const char* const paletteId = "{3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c03}";
inline const char* const tileSetId = "{6c1c0b59-1e0c-4a55-9b3c-0b1d7f5e1a01}";
inline const char* const mapId = "{8b0e6f1d-2c3a-4d5e-9f60-718293a4b5c6}";
inline const char* const blocksId = "{a1a1a1a1-b2b2-4c3c-8d4d-e5e5e5e5e5e5}";
inline const char* const animationId = "{99999999-8888-4777-8666-555555555555}";
inline const char* const frameId = "{12345678-9abc-4def-8123-456789abcdef}";
inline const char* const bankId = "{11111111-2222-4333-8444-555555555555}";
inline const char* const imageId = "{0a7f5c2e-3d41-4b6a-8e19-2c5d7b9e4f02}";
inline const char* const nullId = "{00000000-0000-0000-0000-000000000000}";

inline QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

// The cell stream of an empty layer of the given size, without a tile set.
inline QByteArray emptyLayer(int width, int height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(height) << qint32(width);
    return bytes + QByteArray(qsizetype(width) * height * 12 + 16, '\0');
}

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
