#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QSaveFile;

// Helpers for the files the program writes: every file goes through QSaveFile and one of the
// writers below, so a failed write never leaves a half-written file in place of a good one.
namespace AssetFile {

// Writes the whole file through QSaveFile: true only when every byte was written and the file
// replaced; on failure an existing file is left as it was and no temporary file stays behind.
bool write(const QString& fileName, const QByteArray& bytes);

// Finishes a QSaveFile the caller opened and wrote, having checked each write()'s count: flushes
// what QSaveFile still buffers and checks it, then commits. QSaveFile::commit() alone misses a
// write that fails only as the buffer is flushed (disk full, file-size limit) and would put the
// truncated file in place. On any failure the writing is cancelled, the temporary file removed
// and the file at the path left as it was. False also when the file is not open.
bool commit(QSaveFile& file);

// The image encoded in `format` (e.g. "PNG"; null: from the file name's suffix), written as
// write() does. False when the image cannot be encoded or written.
bool writeImage(const QString& fileName, const QImage& image, const char* format = nullptr,
                int quality = -1);

// An asset name as one visible file-name component: no separators, no control characters and
// no leading dot or colon, so that a name never places a file outside the chosen folder.
QString safeComponent(const QString& name);

// "<folder>/<safe name><suffix>": the export file of an asset inside the chosen folder.
QString exportPath(const QString& folder, const QString& name, const QString& suffix);

} // namespace AssetFile
