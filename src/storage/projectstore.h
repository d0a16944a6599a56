#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

class Project;

// Owns the open project and the path of its file: creates projects, loads and saves their
// archives, computes the digest that tells unsaved changes, and exports single assets to a
// folder. Everything runs to completion inside the call; every failure is a false result plus
// one loadError or saveError.
class ProjectStore : public QObject
{
    Q_OBJECT

public:
    explicit ProjectStore(QObject* parent = nullptr);
    ~ProjectStore() override;

    // Empty for a project that was never saved or loaded.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Discards the open project and starts an empty one, owned by the store.
    Project* newProject(const QString& name);
    // Reads the archive into the open project. A file that is no usable archive leaves project
    // and file name alone; a failure while reading the project discards the project.
    bool load(const QString& fileName);
    // Writes the open project to the file name; the previous file stays in place until the new
    // archive is complete, and with `backup` it is kept as "<file name>.bak".
    bool save(bool backup);
    // Saves under a new name, without backup; on failure the file name is cleared.
    bool saveAs(const QString& fileName);
    // SHA-1 over the archive entries without the open-document list; empty without a project.
    QByteArray contentHash();
    // Deletes the open project and clears the file name; does nothing without a project.
    void reset();

signals:
    void projectLoad(QString name);
    void loadError(QString message);
    void saveError(QString message);
    void showMessage(QString message, int timeout);

public slots:
    void exportMap(QString dir, QUuid id);
    void exportTiles(QString dir, QUuid id);
    void exportPalette(QString dir, QUuid id);

private:
    QString m_fileName;
    QPointer<Project> m_project;
};
