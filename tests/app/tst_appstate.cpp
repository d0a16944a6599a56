/*
 * Checks how the application's state and preferences reach the disk and come back: where the
 * configuration folder lands, what state.json yields when it is whole, damaged or absent, and what
 * is left after a failed write. Each test starts in a fresh temporary home, so an AppState has to
 * be built after init() has set it. Every warning fails a test, so an expected one is announced
 * with ignoreMessage before the call that causes it; an announced warning that does not come fails
 * the test too.
 */
#include "app/appstate.h"
#include "app/testhome.h"
#include "storage/folderlock.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

    QString configPath() const { return m_home->path() + QStringLiteral("/.config/brimlark"); }

private slots:
    void init()
    {
        // The new home is built before the old one is destroyed. The old one then finds HOME
        // pointing elsewhere and leaves it alone, so the new setting survives the exchange.
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void configFolderIsMadeBelowHome()
    {
        AppState state;
        // canonicalPath() resolves links, as a temporary folder may sit behind one, and is empty
        // for a folder that does not exist.
        QCOMPARE(state.configDir().absolutePath(), QDir(configPath()).canonicalPath());
        QVERIFY(QFileInfo(configPath()).isDir());
    }

    void plainFileInPlaceOfConfigUsesHome()
    {
        // With a plain file in the way no folder can be made below .config, so both files are
        // expected straight in the home.
        QVERIFY(writeFile(m_home->path() + QStringLiteral("/.config"), "not a folder"));
        AppState state;
        QCOMPARE(state.configDir().absolutePath(), QDir(m_home->path()).canonicalPath());
        state.setTileZoom(3);
        QVERIFY(state.save());
        QVERIFY(state.writePreferences(QJsonDocument(QJsonObject{{"general", QJsonObject()}})));
        QVERIFY(QFile::exists(m_home->path() + QStringLiteral("/state.json")));
        QVERIFY(QFile::exists(m_home->path() + QStringLiteral("/preferences.json")));
        AppState again;
        QVERIFY(again.load());
        // 3 differs from the default of 8, so it can only have come from the file.
        QCOMPARE(again.tileZoom(), 3);
    }

    void loadReadsTheStateFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<bool>("loaded");
        // How many of windowState and windowGeometry are reported as not found; the other keys
        // fall back without a warning.
        QTest::addColumn<int>("missingKeys");
        QTest::addColumn<QByteArray>("windowState");
        QTest::addColumn<QByteArray>("geometry");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("lastPath");

        // Only without a file does load() fail, and then lastPath stays empty instead of becoming
        // "~".
        QTest::newRow("no file") << QByteArray() << false << 0 << QByteArray() << QByteArray() << 8
                                 << QStringList() << QString();
        // Content that does not parse still counts as loaded: the values fall back to their
        // defaults and both window keys are reported.
        QTest::newRow("no JSON") << QByteArray("not json {") << true << 2 << QByteArray()
                                 << QByteArray() << 8 << QStringList() << "~";
        QTest::newRow("empty object") << QByteArray("{}") << true << 2 << QByteArray()
                                      << QByteArray() << 8 << QStringList() << "~";
        // The window values are Base64 in the file: "AQID" is the bytes 1, 2, 3 and "/w==" the
        // single byte 0xFF.
        QTest::newRow("full") << QByteArray(R"({"lastPath": "/p", "recent": ["/a.brimlark",
                                  "/b.brimlark"], "tileZoom": 12, "windowGeometry": "AQID",
                                  "windowState": "/w=="})")
                              << true << 0 << QByteArray("\xff", 1) << QByteArray("\x01\x02\x03")
                              << 12 << QStringList{"/a.brimlark", "/b.brimlark"} << "/p";
        QTest::newRow("zoom as text")
            << QByteArray(R"({"tileZoom": "12", "windowState": "",
                                          "windowGeometry": ""})")
            << true << 0 << QByteArray() << QByteArray() << 8 << QStringList() << "~";
        QTest::newRow("zoom not whole")
            << QByteArray(R"({"tileZoom": 12.5, "windowState": "",
                                            "windowGeometry": ""})")
            << true << 0 << QByteArray() << QByteArray() << 8 << QStringList() << "~";
        // The number turns into an empty string and keeps its place, so the list still has two
        // entries.
        QTest::newRow("recent not strings")
            << QByteArray(R"({"recent": [1, "a"], "windowState": "", "windowGeometry": ""})")
            << true << 0 << QByteArray() << QByteArray() << 8 << QStringList{"", "a"} << "~";
        // A number for windowState is treated as if the key were absent, which gives the one
        // warning; windowGeometry is still read.
        QTest::newRow("base64 of wrong type")
            << QByteArray(R"({"windowState": 5, "windowGeometry": "AQID", "lastPath": 3})") << true
            << 1 << QByteArray() << QByteArray("\x01\x02\x03") << 8 << QStringList() << "~";
    }
    void loadReadsTheStateFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QFETCH(int, missingKeys);

        AppState state;
        if (!content.isNull()) {
            // Written after the AppState is built, since building it makes the folder.
            QVERIFY(writeFile(state.configDir().filePath(QStringLiteral("state.json")), content));
        } else {
            QTest::ignoreMessage(QtWarningMsg, "Open state.json failed");
        }
        for (int i = 0; i < missingKeys; ++i) {
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^JSON object not found window")));
        }
        QCOMPARE(state.load(), loaded);
        QTEST(state.windowState(), "windowState");
        QTEST(state.windowGeometry(), "geometry");
        QTEST(state.tileZoom(), "zoom");
        QTEST(state.recent(), "recent");
        QTEST(state.lastPath(), "lastPath");
    }

    void saveWritesSortedKeysAndReadsBack()
    {
        AppState state;
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end.
        state.setWindowState(QByteArray("\x00\x01state", 7));
        state.setWindowGeometry(QByteArray("geometry"));
        state.setTileZoom(5);
        state.setRecent({"/x/one.brimlark", "/y/two.brimlark"});
        state.setLastPath(QStringLiteral("/x"));
        QVERIFY(state.save());

        const QByteArray text = readFile(state.configDir().filePath(QStringLiteral("state.json")));
        QList<qsizetype> at;
        for (const char* key : {"\"lastPath\"", "\"recent\"", "\"tileZoom\"", "\"windowGeometry\"",
                                "\"windowState\""}) {
            at.append(text.indexOf(key));
            QVERIFY2(at.last() >= 0, key);
        }
        // Rising positions mean that the keys stand in alphabetical order in the text.
        QVERIFY(std::is_sorted(at.cbegin(), at.cend()));
        QVERIFY(text.contains("\"windowGeometry\": \"Z2VvbWV0cnk=\""));
        QVERIFY(text.contains("\n    \"tileZoom\": 5"));

        AppState again;
        QVERIFY(again.load());
        QCOMPARE(again.windowState(), state.windowState());
        QCOMPARE(again.windowGeometry(), state.windowGeometry());
        QCOMPARE(again.tileZoom(), 5);
        QCOMPARE(again.recent(), state.recent());
        QCOMPARE(again.lastPath(), QStringLiteral("/x"));
    }

    void failedWritesKeepTheOldFiles()
    {
        AppState state;
        const QString stateFile = state.configDir().filePath(QStringLiteral("state.json"));
        const QString preferencesFile =
            state.configDir().filePath(QStringLiteral("preferences.json"));
        QVERIFY(writeFile(stateFile, "old state"));
        QVERIFY(writeFile(preferencesFile, "old preferences"));
        state.setTileZoom(2);
        {
            // Both writes fail while the lock holds; the old contents are read after it is
            // released.
            FolderLock lock(state.configDir().absolutePath(), FolderLock::ReadOnly);
            QTest::ignoreMessage(QtWarningMsg, "Open state.json failed");
            QVERIFY(!state.save());
            QTest::ignoreMessage(QtWarningMsg, "Failed to open settings json file");
            QVERIFY(!state.writePreferences(QJsonDocument(QJsonObject{{"general", 1}})));
        }
        QCOMPARE(readFile(stateFile), QByteArray("old state"));
        QCOMPARE(readFile(preferencesFile), QByteArray("old preferences"));
        // Still just the two files: a failed write leaves no partial one beside them.
        QCOMPARE(state.configDir().entryList(QDir::Files).size(), 2);
    }

    void preferencesMoveWhole()
    {
        AppState state;
        QTest::ignoreMessage(QtWarningMsg, "Failed to open settings json file");
        QVERIFY(state.readPreferences().isEmpty());

        // The unknown key must survive too, because preferences are passed on as a whole document.
        const QJsonDocument document(QJsonObject{{"general", QJsonObject{{"backupOnSave", false}}},
                                                 {"mapEditor", QJsonObject{{"gridSize", 16}}},
                                                 {"unknown", 1}});
        QVERIFY(state.writePreferences(document));
        QCOMPARE(state.readPreferences(), document);

        // Broken JSON gives an empty document without a warning, unlike the absent file above.
        QVERIFY(writeFile(state.configDir().filePath(QStringLiteral("preferences.json")), "{x"));
        QVERIFY(state.readPreferences().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
