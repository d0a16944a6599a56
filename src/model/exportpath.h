#pragma once

#include <QString>

// The path of an asset's export file "<folder>/<name><suffix>". The asset name is made one
// visible file-name component first (no separators, no control characters, no leading dot,
// "untitled" when empty), so the file never lands outside the folder.
QString exportFilePath(const QString& folder, const QString& assetName, const QString& suffix);
