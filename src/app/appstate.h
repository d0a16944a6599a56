#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QStringList>

// What the program remembers between runs ("state.json": window layout and geometry, the tile
// picker's zoom, recent projects, the last folder) and the preferences file
// ("preferences.json"), both in ".config/brimlark" below the home folder, or in the home folder
// itself when that cannot be made. Failures are logged warnings only; a failed write keeps the
// old file.
class AppState : public QObject
{
    Q_OBJECT

public:
    explicit AppState(QObject* parent = nullptr);

    QDir configDir() const { return m_configDir; }

    bool load();
    bool save();
    // The parsed preferences, or an empty document when the file is missing or no JSON.
    QJsonDocument readPreferences();
    bool writePreferences(const QJsonDocument& document);

    // Setters only store; nothing is written until save().
    QByteArray windowState() const { return m_windowState; }
    void setWindowState(const QByteArray& state) { m_windowState = state; }
    QByteArray windowGeometry() const { return m_windowGeometry; }
    void setWindowGeometry(const QByteArray& geometry) { m_windowGeometry = geometry; }
    int tileZoom() const { return m_tileZoom; }
    void setTileZoom(int zoom) { m_tileZoom = zoom; }
    QStringList recent() const { return m_recent; }
    void setRecent(const QStringList& recent) { m_recent = recent; }
    QString lastPath() const { return m_lastPath; }
    void setLastPath(const QString& path) { m_lastPath = path; }

private:
    QDir m_configDir;
    QByteArray m_windowState;
    QByteArray m_windowGeometry;
    int m_tileZoom = 8;
    QStringList m_recent;
    QString m_lastPath;
};
