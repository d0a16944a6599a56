#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// Takes write access to a folder away from the test while alive. Permissions do not bind the
// super-user, so under root the file checks of this thread also run as an unprivileged user.
class FolderLock
{
public:
    enum Kind {
        ReadOnly, // nothing can be created, renamed or removed in the folder
        Sticky,   // new files can be made, but the files already there cannot be moved
    };

    // Sticky needs the folder's files to belong to someone else: only under root.
    static bool canLock(Kind kind) { return kind == ReadOnly || ::geteuid() == 0; }

    FolderLock(const QString& folder, Kind kind)
        : m_folder(folder)
    {
        // The unprivileged user must reach the folder.
        const QString parent = QFileInfo(folder).absolutePath();
        QFile::setPermissions(parent,
                              QFile::permissions(parent) | QFile::ExeGroup | QFile::ExeOther);
        const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther;
        QFile::setPermissions(folder, kind == ReadOnly
                                          ? all & ~QFile::WriteOwner
                                          : all | QFile::WriteGroup | QFile::WriteOther);
        if (kind == Sticky) {
            // QFile knows no sticky bit.
            ::chmod(QFile::encodeName(folder).constData(), 01777);
        }
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            m_switched = true;
        }
    }
    ~FolderLock()
    {
        if (m_switched) {
            ::setfsuid(0);
        }
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    QString m_folder;
    bool m_switched = false;
};
