#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Writing a project archive so that the previous good file survives every failure.
namespace ProjectArchive {

enum class Result {
    Written,
    CannotCreate, // no archive could be started at the path
    EntryFailed,  // an entry could not be added
    CannotFinish, // the archive could not be completed or put in place
};

// "<fileName>.bak": where the previous file goes when a save keeps a backup.
QString backupName(const QString& fileName);

// Writes `entries` in name order, deflated, to `fileName`. The new archive is complete before
// anything at `fileName` changes. With `backup`, the previous file becomes its backup (replacing
// an older backup) only once the new archive is in place; without a previous file the backup is
// left alone. On any failure the file and its backup are as they were and no temporary file is
// left; *failedEntry then names the entry that could not be added.
Result write(const QString& fileName, const QMap<QString, QByteArray>& entries, bool backup,
             QString* failedEntry = nullptr);

} // namespace ProjectArchive
