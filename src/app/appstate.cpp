/*
 * Moves the remembered state between memory and a JSON file, and passes the preferences document
 * through without looking into it. The folder is settled once at construction. After that load
 * fills the members from the file, the setters change them, and save writes all of them back, so a
 * save without an earlier load replaces the stored values with the members' initial ones.
 */
#include "app/appstate.h"

#include "model/assetfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// For a zoom that is missing or no whole number, such as "big" or 8.5. The member starts with the
// same 8, which applies when load cannot open the file.
constexpr int defaultTileZoom = 8;

const QString stateFile = QStringLiteral("state.json");
const QString preferencesFile = QStringLiteral("preferences.json");

// Also creates the folder, both levels if needed, so merely constructing an AppState can touch the
// disk.
QDir configFolder()
{
    // A home folder that does not exist has no canonical path; it would be the working folder.
    const QString canonical = QDir::home().canonicalPath();
    QDir dir(canonical.isEmpty() ? QDir::homePath() : canonical);
    const QString sub = QStringLiteral(".config/brimlark");
    dir.mkpath(sub);
    dir.cd(sub); // stays in the home folder when the sub-folder is not there
    return dir;
}

// A missing or non-string value costs a warning and gives an empty array; the caller carries on
// with the other keys.
QByteArray bytesAt(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString()) {
        qWarning("JSON object not found %s", qPrintable(key));
        return {};
    }
    return QByteArray::fromBase64(value.toString().toLatin1());
}

} // namespace

AppState::AppState(QObject* parent)
    : QObject(parent)
    , m_configDir(configFolder())
{}

bool AppState::load()
{
    QFile file(m_configDir.filePath(stateFile));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Open state.json failed");
        return false;
    }
    // Text that is no JSON gives an empty object here, so every value below falls back to its
    // default and load still returns true. Only a file that cannot be opened makes it return
    // false.
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    m_windowState = bytesAt(state, QStringLiteral("windowState"));
    m_windowGeometry = bytesAt(state, QStringLiteral("windowGeometry"));
    m_tileZoom = state.value(QStringLiteral("tileZoom")).toInt(defaultTileZoom);
    // The "~" is stored as plain text; nothing here expands it to the home folder.
    m_lastPath = state.value(QStringLiteral("lastPath")).toString(QStringLiteral("~"));
    const QJsonArray recent = state.value(QStringLiteral("recent")).toArray();
    for (const QJsonValue& path : recent) {
        m_recent.append(path.toString());
    }
    return true;
}

bool AppState::save()
{
    QJsonObject state;
    // Window data is raw bytes, which a JSON string cannot hold, so it is written as base64 and
    // bytesAt decodes it again.
    state.insert(QStringLiteral("windowState"), QString::fromLatin1(m_windowState.toBase64()));
    state.insert(QStringLiteral("windowGeometry"),
                 QString::fromLatin1(m_windowGeometry.toBase64()));
    state.insert(QStringLiteral("tileZoom"), m_tileZoom);
    state.insert(QStringLiteral("recent"), QJsonArray::fromStringList(m_recent));
    state.insert(QStringLiteral("lastPath"), m_lastPath);
    if (!AssetFile::write(m_configDir.filePath(stateFile),
                          QJsonDocument(state).toJson(QJsonDocument::Indented))) {
        qWarning("Open state.json failed");
        return false;
    }
    return true;
}

// Reads the file anew on each call. Broken JSON gives a null document without a warning; only a
// failed open is logged.
QJsonDocument AppState::readPreferences()
{
    QFile file(m_configDir.filePath(preferencesFile));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Failed to open settings json file");
        return {};
    }
    return QJsonDocument::fromJson(file.readAll());
}

bool AppState::writePreferences(const QJsonDocument& document)
{
    if (!AssetFile::write(m_configDir.filePath(preferencesFile),
                          document.toJson(QJsonDocument::Indented))) {
        qWarning("Failed to open settings json file");
        return false;
    }
    return true;
}
