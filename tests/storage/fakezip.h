#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>

// Archives whose headers say what a test needs them to say: stored or deflated entries
// with the given CRC and declared size, no extra fields, all fields little-endian:
//   local header  50 4b 03 04, version 20, flags 0, method, time 0, date 0x21, crc,
//                 compressed size, declared size, name length, extra 0, name, data
//   central entry 50 4b 01 02, made by 20, version 20, flags 0, method, time, date, crc,
//                 sizes, name length, extra 0, comment 0, disk 0, internal 0, external 0,
//                 local offset, name
//   end record    50 4b 05 06, disks 0 / 0, entries, entries, directory size, offset, 0
struct FakeEntry
{
    QByteArray name;
    quint16 method = 0; // 0 stored, 8 deflate
    quint32 crc = 0;
    quint32 declared = 0; // uncompressed size in the headers
    QByteArray data;      // the stored or deflated bytes
};

inline QByteArray fakeArchive(const QList<FakeEntry>& entries)
{
    QByteArray local;
    QByteArray central;
    QDataStream l(&local, QIODevice::WriteOnly);
    QDataStream c(&central, QIODevice::WriteOnly);
    l.setByteOrder(QDataStream::LittleEndian);
    c.setByteOrder(QDataStream::LittleEndian);
    for (const FakeEntry& e : entries) {
        const quint32 offset = quint32(local.size());
        l << quint32(0x04034b50) << quint16(20) << quint16(0) << e.method << quint16(0)
          << quint16(0x21) << e.crc << quint32(e.data.size()) << e.declared
          << quint16(e.name.size()) << quint16(0);
        l.writeRawData(e.name.constData(), int(e.name.size()));
        l.writeRawData(e.data.constData(), int(e.data.size()));
        c << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << e.method
          << quint16(0) << quint16(0x21) << e.crc << quint32(e.data.size()) << e.declared
          << quint16(e.name.size()) << quint16(0) << quint16(0) << quint16(0) << quint16(0)
          << quint32(0) << offset;
        c.writeRawData(e.name.constData(), int(e.name.size()));
    }
    QByteArray end;
    QDataStream d(&end, QIODevice::WriteOnly);
    d.setByteOrder(QDataStream::LittleEndian);
    d << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(entries.size())
      << quint16(entries.size()) << quint32(central.size()) << quint32(local.size()) << quint16(0);
    return local + central + end;
}

// 64 zero bytes deflated (CRC 758d6336), and an empty deflate stream.
inline const QByteArray zeros64Deflated = QByteArray::fromHex("6360a00c0000");
inline const QByteArray emptyDeflated = QByteArray::fromHex("0300");
