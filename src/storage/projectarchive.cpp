#include "storage/projectarchive.h"

#include "storage/zipfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ProjectArchive {

namespace {

// A name beside `path` that nothing uses, reserved as an empty file; empty when the folder
// takes no new file.
QString reserveSibling(const QString& path)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Puts the complete archive `fresh` at `fileName` and the previous file at its backup name.
// Every step is a rename inside one folder; a failed step undoes the ones before it.
bool replaceKeepingBackup(const QString& fileName, const QString& fresh)
{
    const QString backup = backupName(fileName);
    QString aside; // the older backup, kept until the new one is in place
    if (exists(backup)) {
        aside = reserveSibling(backup);
        if (aside.isEmpty() || !QFile::remove(aside) || !QFile::rename(backup, aside)) {
            if (!aside.isEmpty()) {
                QFile::remove(aside);
            }
            return false;
        }
    }
    const auto restoreAside = [&] {
        if (!aside.isEmpty()) {
            QFile::rename(aside, backup);
        }
    };
    if (!QFile::rename(fileName, backup)) {
        restoreAside();
        return false;
    }
    if (!QFile::rename(fresh, fileName)) {
        QFile::rename(backup, fileName);
        restoreAside();
        return false;
    }
    if (!aside.isEmpty()) {
        QFile::remove(aside);
    }
    return true;
}

} // namespace

QString backupName(const QString& fileName)
{
    return QStringLiteral("%1.bak").arg(fileName);
}

Result write(const QString& fileName, const QMap<QString, QByteArray>& entries, bool backup,
             QString* failedEntry)
{
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()) {
        return Result::CannotCreate;
    }
    // With a previous file to keep, the new archive goes to a temporary file first so that the
    // previous one can be moved to its backup name once the new one is complete.
    const bool keepPrevious = backup && exists(fileName);
    const QString target = keepPrevious ? reserveSibling(fileName) : fileName;
    if (keepPrevious && !target.isEmpty()) {
        // The new file takes the place of the previous one, so it takes its permissions too
        // (rather than those of a private temporary file).
        QFile::setPermissions(target, QFile::permissions(fileName));
    }
    const auto dropTarget = [&] {
        if (keepPrevious && !target.isEmpty()) {
            QFile::remove(target);
        }
    };
    ZipFile zip;
    if (target.isEmpty() || !zip.create(target)) {
        dropTarget();
        return Result::CannotCreate;
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!zip.add(it.key(), it.value())) {
            zip.discard();
            dropTarget();
            if (failedEntry) {
                *failedEntry = it.key();
            }
            return Result::EntryFailed;
        }
    }
    if (!zip.close()) {
        dropTarget();
        return Result::CannotFinish;
    }
    if (keepPrevious && !replaceKeepingBackup(fileName, target)) {
        dropTarget();
        return Result::CannotFinish;
    }
    return Result::Written;
}

} // namespace ProjectArchive
