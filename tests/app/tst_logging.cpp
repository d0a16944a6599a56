/*
 * Tests the log handler from outside, by running this same executable again as a child process.
 * The environment variable set by run() makes main() branch into runChild(), which does the
 * start-up and logs a fixed set of messages in a temporary working folder. The parent collects
 * standard output, standard error and the log folder in a ChildRun and compares them with what
 * each message should have produced. A separate process keeps the handler under test apart from
 * QTest's own message handling.
 */
#include "app/logging.h"
#include "app/startup.h"
#include "storage/folderlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only the presence of these variables is checked, so their value does not matter. The first
// selects the child's role, the second also makes the log folder read-only during start-up.
const char childMode[] = "BRIMLARK_LOGGING_CHILD";
const char lockMode[] = "BRIMLARK_LOGGING_LOCK";

// Runs in a child process with the working folder under test: start-up, then one message of
// each kind.
int runChild()
{
    {
        // Held to the end of this block, so the folder is read-only exactly while start-up tries
        // to open the log file.
        std::unique_ptr<FolderLock> lock;
        if (qEnvironmentVariableIsSet(lockMode)) {
            lock = std::make_unique<FolderLock>(QStringLiteral("log"), FolderLock::ReadOnly);
        }
        Startup::prepare();
    }
    // Installed already: a second call must hand back the same file.
    if (QDir(QStringLiteral("log")).exists() && installLogging() != installLogging()) {
        // A non-zero exit code makes run() return an empty result, so the parent's checks on files
        // and output fail.
        return 3;
    }
    // These texts are repeated in the rows of handlerWritesEachLevel_data() and must stay the same
    // in both places.
    qDebug("plain debug");
    qInfo("plain info");
    qWarning("disk full");
    qCritical("bad thing");
    qWarning("libpng warning: iCCP: known incorrect sRGB profile");
    qDebug("libpng warning: said as debug");
    qInfo("libpng warning: said as info");
    qWarning("not libpng warning: kept");
    return 0;
}

struct ChildRun
{
    QByteArray out;
    QByteArray err;
    QStringList logs; // file names in "log"
    QByteArray log;   // content of the only one
};

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private:
    // Returns an empty ChildRun if the child times out, or ends with an error code. Callers
    // therefore have to check for something that must be present, not just for things that must be
    // missing.
    ChildRun run(const QString& folder, bool locked = false)
    {
        QProcess child;
        // Starts from the full environment, as the child may need the same library paths and
        // platform settings as its parent.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childMode), QStringLiteral("1"));
        if (locked) {
            env.insert(QString::fromLatin1(lockMode), QStringLiteral("1"));
        }
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(folder);
        child.start(QCoreApplication::applicationFilePath(), {});
        ChildRun result;
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            return result;
        }
        result.out = child.readAllStandardOutput();
        result.err = child.readAllStandardError();
        const QDir logs(QDir(folder).filePath(QStringLiteral("log")));
        result.logs = logs.entryList(QDir::Files);
        // With no file or with several, log stays empty and the file names alone tell the caller
        // what happened.
        if (result.logs.size() == 1) {
            QFile file(logs.filePath(result.logs.constFirst()));
            if (file.open(QIODevice::ReadOnly)) {
                result.log = file.readAll();
            }
        }
        return result;
    }

private slots:
    void handlerWritesEachLevel_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("word"); // empty: dropped
        QTest::addColumn<bool>("toStdout");
        // Debug and info belong on standard output, warnings and critical messages on standard
        // error. The libpng prefix drops a message only at warning level and only at the start of
        // the text, which the last four rows pin down.
        QTest::newRow("debug") << "plain debug"
                               << "Debug" << true;
        QTest::newRow("info") << "plain info"
                              << "Info" << true;
        QTest::newRow("warning") << "disk full"
                                 << "Warning" << false;
        QTest::newRow("critical") << "bad thing"
                                  << "Critical" << false;
        QTest::newRow("libpng warning") << "libpng warning: iCCP: known incorrect sRGB profile"
                                        << "" << false;
        QTest::newRow("libpng debug") << "libpng warning: said as debug"
                                      << "Debug" << true;
        QTest::newRow("libpng info") << "libpng warning: said as info"
                                     << "Info" << true;
        QTest::newRow("libpng inside") << "not libpng warning: kept"
                                       << "Warning" << false;
    }
    void handlerWritesEachLevel()
    {
        QFETCH(QString, message);
        QFETCH(QString, word);
        QFETCH(bool, toStdout);

        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("log")));
        const ChildRun child = run(folder.path());
        QCOMPARE(child.logs.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^application_\\d{8}_\\d{6}\\.log$"))
                    .match(child.logs.constFirst())
                    .hasMatch());

        const QString log = QString::fromLocal8Bit(child.log);
        const QString out = QString::fromLocal8Bit(toStdout ? child.out : child.err);
        // The stream that must stay free of the message, so that nothing is printed twice.
        const QString other = QString::fromLocal8Bit(toStdout ? child.err : child.out);
        if (word.isEmpty()) {
            QVERIFY(!log.contains(message));
            QVERIFY(!out.contains(message));
            QVERIFY(!other.contains(message));
            return;
        }
        // For "plain info" this matches a whole line such as "12:34:56 Info: plain info". The
        // message is escaped so that its punctuation is taken literally.
        const QRegularExpression line(QStringLiteral("(^|\\n)\\d\\d:\\d\\d:\\d\\d %1: %2\\n")
                                          .arg(word, QRegularExpression::escape(message)));
        QVERIFY2(line.match(log).hasMatch(), qPrintable(log));
        QVERIFY2(out.contains(QStringLiteral("%1: %2\n").arg(word, message)), qPrintable(out));
        QVERIFY(!other.contains(message));
    }

    void noLogFolderNoFile()
    {
        QTemporaryDir folder;
        const ChildRun child = run(folder.path());
        // The folder must still be empty, so logging neither creates "log" nor leaves a file
        // elsewhere in the working folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(!child.err.contains("Could not open"));
        QVERIFY(child.err.contains("disk full"));
    }

    void unwritableLogFolderIsReportedAndConsoleStays()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("log")));
        const ChildRun child = run(folder.path(), true);
        QVERIFY(child.logs.isEmpty());
        QVERIFY2(QRegularExpression(
                     QStringLiteral("(^|\\n)Could not open log/application_\\d{8}_\\d{6}\\.log\\n"))
                     .match(QString::fromLocal8Bit(child.err))
                     .hasMatch(),
                 child.err.constData());
        QVERIFY(child.err.contains("Warning: disk full\n"));
        QVERIFY(child.out.contains("Debug: plain debug\n"));
    }
};

int main(int argc, char* argv[])
{
    // Decided before a QCoreApplication exists, so the child installs its logging without one and
    // never enters QTest. This is why the test has its own main() instead of a QTEST macro.
    if (qEnvironmentVariableIsSet(childMode)) {
        return runChild();
    }
    QCoreApplication app(argc, argv);
    TestLogging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
