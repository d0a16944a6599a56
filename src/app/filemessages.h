#pragma once

class QString;

// The warning boxes of the menus' single-file imports and exports. Each blocks until the user
// answers; they have no parent, so they stay readable while a window-modal dialog closes.
namespace FileMessages {

// "Save Error": a file could not be written, or was not written at all.
void exportFailed();
// "Import Error": a file gave nothing to import; nothing was added to the project.
void importFailed();

// A file's base name: without folders and without everything from its first "." on.
QString baseName(const QString& file);
// The text after the file name's last ".", in lower case; empty without one.
QString suffix(const QString& file);

} // namespace FileMessages
