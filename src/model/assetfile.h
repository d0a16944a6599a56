#pragma once

#include <QByteArray>
#include <QString>

// Helpers for the files the model writes for single assets.
namespace AssetFile {

// Writes the whole file through QSaveFile: true only when every byte was written and the file
// replaced; on failure an existing file is left as it was.
bool write(const QString& fileName, const QByteArray& bytes);

// An asset name as one visible file-name component: no separators, no control characters and
// no leading dot or colon, so that a name never places a file outside the chosen folder.
QString safeComponent(const QString& name);

// "<folder>/<safe name><suffix>": the export file of an asset inside the chosen folder.
QString exportPath(const QString& folder, const QString& name, const QString& suffix);

} // namespace AssetFile
