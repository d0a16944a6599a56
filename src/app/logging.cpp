/*
 * Sends Qt's messages to a log file and to the console. installLogging opens the file and
 * registers the handler, which then runs for each message on the thread that raised it. Both
 * functions share logFile and take the same mutex around it.
 */
#include "app/logging.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTime>

#include <cstdio>

namespace {

QFile* logFile = nullptr;

// Recursive: a message raised while a message is written must not lock the thread out.
QRecursiveMutex& logMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

} // namespace

QFile* installLogging()
{
    QMutexLocker lock(&logMutex());
    if (logFile) {
        return logFile;
    }
    const QString name =
        QStringLiteral("log/application_%1.log")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")));
    logFile = new QFile(name);
    if (!logFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Could not open %s\n", QFile::encodeName(name).constData());
    }
    // Registered while the lock is held and after logFile is set, so a message from another thread
    // waits until the set-up is complete.
    qInstallMessageHandler(logMessageHandler);
    return logFile;
}

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context)
    const QByteArray text = message.toLocal8Bit();
    const char* word = nullptr;
    const char* format = nullptr;
    FILE* console = stderr;
    switch (type) {
    case QtDebugMsg:
        word = " Debug: ";
        format = "Debug: %s\n";
        console = stdout;
        break;
    case QtInfoMsg:
        word = " Info: ";
        format = "Info: %s\n";
        console = stdout;
        break;
    case QtWarningMsg:
        // The PNG library's chatter about harmless chunks would drown the log.
        if (text.startsWith("libpng warning:")) {
            return;
        }
        word = " Warning: ";
        format = "Warning: %s\n";
        break;
    case QtCriticalMsg:
        word = " Critical: ";
        format = "Critical: %s\n";
        break;
    case QtFatalMsg:
        word = " Fatal: ";
        format = "Fatal: %s\n";
        break;
    default:
        return;
    }

    QMutexLocker lock(&logMutex());
    // When the file could not be opened, the message still reaches the console below.
    if (logFile && logFile->isOpen()) {
        const QByteArray line =
            QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toLatin1() + word + text +
            '\n';
        logFile->write(line);
        // Flushed after each line because Qt ends the process once the handler returns from a
        // fatal message, and buffered text would be lost.
        logFile->flush();
    }
    std::fprintf(console, format, text.constData());
    std::fflush(console);
}
