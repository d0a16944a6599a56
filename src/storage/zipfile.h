#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QSaveFile;
struct zip;
struct zip_source;

// One ZIP archive on disk, opened either for reading or for writing. Failures are
// reported only as false, -1 or empty results; the caller turns them into messages.
//
// Writing builds the archive in memory and puts it at the path through QSaveFile at
// close(), so the file at the path stays as it was until the new archive is complete.
class ZipFile : public QObject
{
    Q_OBJECT

public:
    // Bounds for archives that come from outside: read() refuses an entry declaring more
    // than MaxEntrySize bytes; callers refuse archives whose totalSize() exceeds
    // MaxTotalSize before reading anything.
    static constexpr qint64 MaxEntrySize = qint64(256) * 1024 * 1024;
    static constexpr qint64 MaxTotalSize = qint64(1024) * 1024 * 1024;

    explicit ZipFile(QObject* parent = nullptr);
    ~ZipFile() override;

    // Both fail while an archive is open; the open archive stays usable.
    bool openRead(const QString& path);
    // Fails at once when the file cannot be created in its folder.
    bool create(const QString& path);

    // Reading only. Names are whole stored paths and compare case-sensitively.
    bool contains(const QString& name) const;
    // The uncompressed size the archive declares for the entry; -1 when there is no such
    // entry.
    qint64 entrySize(const QString& name) const;
    // The sum of the declared uncompressed sizes of all entries (saturating), known
    // without inflating anything.
    qint64 totalSize() const;
    // The whole entry, its CRC checked. An exact name wins; otherwise the first entry
    // whose name differs only in letter case. Empty on any failure (missing, damaged,
    // larger than declared or than MaxEntrySize); *ok tells that apart from an empty
    // entry.
    QByteArray read(const QString& name, bool* ok = nullptr) const;

    // Writing only: deflate at level 9, entries stored in call order. A name that is
    // already in the archive is refused. The data is kept (shared) until close.
    bool add(const QString& name, const QByteArray& data);

    // Finishes a written archive and puts it in place; ends a read one. True when no
    // archive is open. The archive is closed afterwards whatever the result; a writer
    // that fails leaves the file at the path untouched. An archive without entries is
    // written as a valid empty ZIP file.
    bool close();
    // Ends the archive without writing anything: an abandoned writer leaves the file at the
    // path as it was.
    void discard();

private:
    bool isWriting() const { return m_file != nullptr; }
    bool finishWriting();
    void release();

    zip* m_archive = nullptr;
    // Writing: the in-memory archive, the file it goes to, and the added data that
    // libzip reads only at close.
    zip_source* m_output = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    QList<QByteArray> m_pending;
};
