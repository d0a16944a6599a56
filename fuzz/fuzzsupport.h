#pragma once

// What every harness shares: one offscreen application for the whole run, silenced messages
// (a reader's warnings would drown the fuzzer's output and slow it down), and files for the
// readers that only take a path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <utility>

inline void fuzzStart()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtFatalMsg) {
            abort();
        }
    });
}

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file in the run's own folder holding the bytes; rewritten for every input. The folder is in
// memory where there is /dev/shm: writing to a disk made the file readers ten times slower.
inline QString fuzzFile(const QByteArray& bytes, const QString& name = QStringLiteral("input"))
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/brimlark-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/brimlark-fuzz-XXXXXX"));
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        abort();
    }
    return path;
}

// Splits an input into two parts: the first byte pair (little-endian) gives the first part's
// length, cut to what is there.
inline std::pair<QByteArray, QByteArray> fuzzSplit(const QByteArray& bytes)
{
    if (bytes.size() < 2) {
        return {};
    }
    const qsizetype first =
        qMin<qsizetype>(uchar(bytes.at(0)) | uchar(bytes.at(1)) << 8, bytes.size() - 2);
    return {bytes.mid(2, first), bytes.mid(2 + first)};
}

inline QByteArray fuzzJoin(const QByteArray& first, const QByteArray& second)
{
    QByteArray bytes;
    bytes.append(char(first.size() & 0xFF)).append(char(first.size() >> 8 & 0xFF));
    return bytes + first + second;
}

#define FUZZ_INIT()                                                                                \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                             \
    {                                                                                              \
        fuzzStart();                                                                               \
        return 0;                                                                                  \
    }
