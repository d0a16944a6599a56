#include "storage/zipfile.h"

#include "model/assetfile.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <limits>

namespace {

// Names go to libzip as UTF-8. An empty name or one with a NUL (which would cut the C
// string short and match another entry) names nothing.
QByteArray encodedName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0))) {
        return {};
    }
    return name.toUtf8();
}

zip_int64_t locate(zip_t* archive, const QString& name, bool foldCase)
{
    const QByteArray encoded = encodedName(name);
    if (encoded.isEmpty()) {
        return -1;
    }
    zip_int64_t index = zip_name_locate(archive, encoded.constData(), 0);
    if (index < 0 && foldCase) {
        index = zip_name_locate(archive, encoded.constData(), ZIP_FL_NOCASE);
    }
    return index;
}

// The declared uncompressed size of an entry; unknown counts as too large to use.
qint64 declaredSize(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(std::numeric_limits<qint64>::max())) {
        return std::numeric_limits<qint64>::max();
    }
    return qint64(stat.size);
}

// The end-of-central-directory record of an archive without entries:
//   0  u32 signature 0x06054b50 (little-endian), then 18 zero bytes
//      (disk numbers, entry counts, directory size and offset, comment length).
QByteArray emptyArchive()
{
    QByteArray bytes(22, '\0');
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[2] = 0x05;
    bytes[3] = 0x06;
    return bytes;
}

} // namespace

ZipFile::ZipFile(QObject* parent)
    : QObject(parent)
{}

ZipFile::~ZipFile()
{
    // An abandoned writer still leaves a finished archive of what was added.
    close();
}

bool ZipFile::openRead(const QString& path)
{
    if (m_archive) {
        return false;
    }
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    return m_archive != nullptr;
}

bool ZipFile::create(const QString& path)
{
    if (m_archive) {
        return false;
    }
    // Opening the save file now creates its temporary file beside the target, so an
    // unwritable folder fails here rather than at close.
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = nullptr;
    if (output) {
        archive = zip_open_from_source(output, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) {
            zip_source_free(output);
        }
    }
    zip_error_fini(&error);
    if (!archive) {
        return false;
    }
    // Keep the buffer past zip_close, which writes into it and then drops its reference.
    zip_source_keep(output);
    m_archive = archive;
    m_output = output;
    m_file = std::move(file);
    return true;
}

bool ZipFile::contains(const QString& name) const
{
    return m_archive && !isWriting() && locate(m_archive, name, false) >= 0;
}

qint64 ZipFile::entrySize(const QString& name) const
{
    if (!m_archive || isWriting()) {
        return -1;
    }
    const zip_int64_t index = locate(m_archive, name, false);
    return index < 0 ? -1 : declaredSize(m_archive, zip_uint64_t(index));
}

qint64 ZipFile::totalSize() const
{
    if (!m_archive || isWriting()) {
        return 0;
    }
    const qint64 limit = std::numeric_limits<qint64>::max();
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const qint64 size = declaredSize(m_archive, zip_uint64_t(i));
        if (size > limit - total) {
            return limit;
        }
        total += size;
    }
    return total;
}

QByteArray ZipFile::read(const QString& name, bool* ok) const
{
    if (ok) {
        *ok = false;
    }
    if (!m_archive || isWriting()) {
        return {};
    }
    const zip_int64_t index = locate(m_archive, name, true);
    if (index < 0) {
        return {};
    }
    // Refused on the declared size, before anything is allocated or inflated.
    const qint64 size = declaredSize(m_archive, zip_uint64_t(index));
    if (size > MaxEntrySize) {
        return {};
    }
    zip_file_t* entry = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!entry) {
        return {};
    }
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    bool good = true;
    qint64 done = 0;
    while (good && done < size) {
        const zip_int64_t got = zip_fread(entry, data.data() + done, zip_uint64_t(size - done));
        good = got > 0;
        done += good ? got : 0;
    }
    // Reading on to the end catches data longer than declared, and is what makes libzip
    // compare the CRC.
    char extra = 0;
    good = good && zip_fread(entry, &extra, 1) == 0;
    good = zip_fclose(entry) == 0 && good;
    if (!good) {
        return {};
    }
    if (ok) {
        *ok = true;
    }
    return data;
}

bool ZipFile::add(const QString& name, const QByteArray& data)
{
    const QByteArray encoded = encodedName(name);
    if (!m_archive || !isWriting() || encoded.isEmpty()) {
        return false;
    }
    // libzip reads the bytes only at close; the shared copy in m_pending keeps them.
    zip_source_t* source = zip_source_buffer(m_archive, data.constData(), data.size(), 0);
    if (!source) {
        return false;
    }
    const zip_int64_t index =
        zip_file_add(m_archive, encoded.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
        zip_delete(m_archive, zip_uint64_t(index));
        return false;
    }
    m_pending.append(data);
    return true;
}

bool ZipFile::close()
{
    if (!m_archive) {
        return true;
    }
    const bool ok = isWriting() ? finishWriting() : true;
    release();
    return ok;
}

void ZipFile::discard()
{
    release();
}

bool ZipFile::finishWriting()
{
    // zip_close would remove an archive without entries instead of writing it.
    if (m_pending.isEmpty()) {
        const QByteArray bytes = emptyArchive();
        if (m_file->write(bytes) != bytes.size()) {
            m_file->cancelWriting();
        }
        return AssetFile::commit(*m_file);
    }
    if (zip_close(m_archive) != 0) {
        return false; // still open: release() discards it
    }
    m_archive = nullptr;

    if (zip_source_open(m_output) != 0) {
        return false;
    }
    bool good = true;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t got = zip_source_read(m_output, chunk.data(), zip_uint64_t(chunk.size()));
        if (got <= 0) {
            good = got == 0;
            break;
        }
        if (m_file->write(chunk.constData(), got) != got) {
            good = false;
            break;
        }
    }
    zip_source_close(m_output);
    if (!good) {
        m_file->cancelWriting();
    }
    return AssetFile::commit(*m_file);
}

void ZipFile::release()
{
    if (m_archive) {
        zip_discard(m_archive);
        m_archive = nullptr;
    }
    if (m_output) {
        zip_source_free(m_output);
        m_output = nullptr;
    }
    // Dropping an uncommitted save file removes its temporary file.
    m_file.reset();
    m_pending.clear();
}
