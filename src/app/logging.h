#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

// Creates "log/application_<yyyyMMdd_hhmmss>.log" below the working folder and installs
// logMessageHandler. A file that cannot be opened is reported on standard error and the
// handler is installed all the same. A second call changes nothing and returns the first file.
// The file stays open until the process ends.
QFile* installLogging();

// Writes one message to the log file, when there is one, and to the console. Safe to call from
// any thread: Qt logs from its own threads too.
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
