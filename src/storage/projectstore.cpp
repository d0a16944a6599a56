#include "storage/projectstore.h"

#include "model/map.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tileset.h"
#include "storage/projectarchive.h"
#include "storage/projectfile.h"
#include "storage/zipfile.h"

#include <QCryptographicHash>

namespace {

const int statusTimeout = 2500;
const int exportTimeout = 2000;

QString invalidProjectFile()
{
    return QStringLiteral("Invalid project file");
}

// Looks the asset up in the open project, exports it and reports the outcome.
template <typename Lookup, typename Export>
void exportAsset(ProjectStore* store, Project* project, Lookup lookup, Export exportTo,
                 const QString& invalidId, const QString& done, const QString& failed)
{
    const auto asset = project ? lookup(project) : decltype(lookup(project))();
    if (!asset) {
        emit store->saveError(invalidId);
    } else if (exportTo(asset)) {
        emit store->showMessage(done, exportTimeout);
    } else {
        emit store->saveError(failed);
    }
}

} // namespace

ProjectStore::ProjectStore(QObject* parent)
    : QObject(parent)
{}

ProjectStore::~ProjectStore()
{
    delete m_project.data();
}

Project* ProjectStore::newProject(const QString& name)
{
    reset();
    m_project = new Project(this);
    m_project->setName(name);
    return m_project;
}

bool ProjectStore::load(const QString& fileName)
{
    ZipFile zip;
    // The sizes are declared by the archive: an archive that would inflate to more than
    // MaxTotalSize is refused before anything is read.
    // So is a description too large to parse (its size is declared too).
    if (!m_project || !zip.openRead(fileName) || zip.totalSize() > ZipFile::MaxTotalSize ||
        zip.entrySize(ProjectFile::projectJsonName) > ProjectFile::MaxJsonSize) {
        emit loadError(invalidProjectFile());
        return false;
    }
    // A missing entry reads as empty, which the readers answer with their own messages; an
    // entry that is there but cannot be read (damaged, oversized) makes the archive invalid.
    bool damaged = false;
    QString error;
    const bool read =
        ProjectFile::read(m_project, ProjectFile::archiveReader(&zip, &damaged), &error);
    if (!read || damaged) {
        emit loadError(damaged ? invalidProjectFile() : error);
        reset();
        return false;
    }
    emit projectLoad(m_project->name());
    m_fileName = fileName;
    emit showMessage(QStringLiteral("Project loaded"), statusTimeout);
    return true;
}

bool ProjectStore::save(bool backup)
{
    if (!m_project || m_fileName.isEmpty()) {
        emit saveError(QStringLiteral("Could not create the project file"));
        return false;
    }
    // An entry whose bytes could not be made would give an archive that does not load: refused
    // before anything on disk changes.
    QStringList unwritable;
    const QMap<QString, QByteArray> entries = ProjectFile::entries(m_project, true, &unwritable);
    if (!unwritable.isEmpty()) {
        emit saveError(QStringLiteral("Could not write %1").arg(unwritable.constFirst()));
        return false;
    }
    QString failedEntry;
    switch (ProjectArchive::write(m_fileName, entries, backup, &failedEntry)) {
    case ProjectArchive::Result::Written:
        emit showMessage(QStringLiteral("Saved %1 to %2").arg(m_project->name(), m_fileName),
                         statusTimeout);
        return true;
    case ProjectArchive::Result::CannotCreate:
        emit saveError(QStringLiteral("Could not create the project file"));
        return false;
    case ProjectArchive::Result::EntryFailed:
        emit saveError(QStringLiteral("Could not write %1").arg(failedEntry));
        return false;
    case ProjectArchive::Result::CannotFinish:
        break;
    }
    emit saveError(QStringLiteral("Could not finish writing the project file"));
    return false;
}

bool ProjectStore::saveAs(const QString& fileName)
{
    m_fileName = fileName;
    const bool saved = save(false);
    if (!saved) {
        m_fileName.clear();
    }
    return saved;
}

QByteArray ProjectStore::contentHash()
{
    if (!m_project) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QMap<QString, QByteArray> entries = ProjectFile::entries(m_project, false);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        hash.addData(it.key().toUtf8());
        hash.addData(it.value());
    }
    return hash.result();
}

void ProjectStore::reset()
{
    if (!m_project) {
        return;
    }
    delete m_project.data();
    m_project.clear();
    m_fileName.clear();
}

void ProjectStore::exportMap(QString dir, QUuid id)
{
    exportAsset(
        this, m_project, [&](Project* p) { return p->map(id); },
        [&](Map* map) { return map->exportToFolder(dir); }, QStringLiteral("Invalid map id"),
        QStringLiteral("Map exported"), QStringLiteral("Exporting the map failed"));
}

void ProjectStore::exportTiles(QString dir, QUuid id)
{
    exportAsset(
        this, m_project, [&](Project* p) { return p->tileSet(id); },
        [&](TileSet* tileSet) { return tileSet->exportToFolder(dir); },
        QStringLiteral("Invalid tile set id"), QStringLiteral("Tile set exported"),
        QStringLiteral("Exporting the tile set failed"));
}

void ProjectStore::exportPalette(QString dir, QUuid id)
{
    exportAsset(
        this, m_project, [&](Project* p) { return p->palette(id); },
        [&](Palette* palette) { return palette->exportToDirectory(dir); },
        QStringLiteral("Invalid palette id"), QStringLiteral("Palette exported"),
        QStringLiteral("Exporting the palette failed"));
}
