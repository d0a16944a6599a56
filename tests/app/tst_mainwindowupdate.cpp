/*
 * Follows an update check from the main window to what the user sees and what gets stored, with a
 * FeedServer in place of the real feed. initTestCase() points the default feed address at that
 * server, and init() resets it along with the home folder. The table-driven test crosses three
 * outcomes (newer release, same release, failure) with three origins (start-up, menu, About) and
 * checks the About line, update dialog, message box and stored date. The other tests cover
 * skipping a release, putting it off, and closing the window while a check is still running.
 */
#include "app/about.h"
#include "app/appstate.h"
#include "app/feedserver.h"
#include "app/helpmenu.h"
#include "app/mainwindow.h"
#include "app/menubar.h"
#include "app/shellhelpers.h"
#include "app/startup.h"
#include "app/testhome.h"
#include "app/updatechecker.h"
#include "app/updatecontroller.h"
#include "app/updatedialog.h"
#include "widgets/preferencesdialog.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray newerFeed = "{\"tools\": {\"brimlark\": {\"latest\": \"0.8.0\", \"channel\": "
                             "\"stable\", \"released\": \"2026-11-01\", \"notes_url\": "
                             "\"https://n.invalid/\", \"downloads_url\": \"https://d.invalid/\"}}}";
// Carries just the version, equal to the running one, because nothing else is needed to answer "up
// to date".
const QByteArray sameFeed = "{\"tools\": {\"brimlark\": {\"latest\": \"0.7.0.0\"}}}";

HelpMenu* helpMenu(MainWindow& window)
{
    return qobject_cast<MenuBar*>(window.menuBar())->helpMenu();
}

QString aboutStatus(MainWindow& window)
{
    // The label can be read while the About dialog is hidden, so each origin can be checked in the
    // same way.
    return helpMenu(window)->aboutDialog()->findChild<QLabel*>("updateStatus")->text();
}

// Boxes that were closed but not yet deleted are still children of the window, so only visible
// ones count.
QList<QMessageBox*> shownBoxes(MainWindow& window)
{
    QList<QMessageBox*> boxes;
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            boxes << box;
        }
    }
    return boxes;
}

// The general page's keys as the window stores them.
QJsonObject storedGeneral()
{
    // Uses an AppState and a preferences dialog of its own, so it sees what has been stored and
    // not what a window holds in memory.
    AppState state(nullptr);
    PreferencesDialog preferences(nullptr);
    preferences.fromJson(state.readPreferences());
    return preferences.generalPage()->save();
}

// To be called before the window is built, since the window decides at start-up whether to check.
void storeGeneral(const QJsonObject& general)
{
    AppState state(nullptr);
    PreferencesDialog preferences(nullptr);
    preferences.generalPage()->load(general);
    QVERIFY(state.writePreferences(preferences.toJson()));
}

QString today()
{
    // In UTC, like the stored date it is compared with; local time could be a day off around
    // midnight.
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
}

} // namespace

class TestMainWindowUpdate : public QObject
{
    Q_OBJECT

private:
    FeedServer m_server;
    std::unique_ptr<TestHome> m_home;

private slots:
    void initTestCase()
    {
        Startup::prepare();
        QVERIFY(FeedServer::trustFixture());
        QVERIFY(m_server.start());
        // Comes after the server has started and before any window exists, so every checker built
        // later asks this server.
        Update::UpdateChecker::setDefaultFeedUrl(m_server.url());
        // The update dialog's buttons must never start a browser here.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "deleteLater");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init()
    {
        m_home = std::make_unique<TestHome>();
        // The server is shared by all tests, so its request list is emptied for the counts to
        // start at zero. The mode is reset because one test silences the server.
        m_server.requests.clear();
        m_server.setMode(FeedServer::Answer);
    }

    void outcomeReachesTheUser_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("aboutLine");
        QTest::addColumn<bool>("updateDialog");
        // Split this way because the box has to match in both parts. The %1 in the failure text is
        // filled with the server's address by the test.
        QTest::addColumn<QString>("box"); // title|text of the one box shown, or empty

        const QString available = QStringLiteral("Update available: 0.8.0");
        const QString current = u"You\u2019re up to date"_qs;
        const QString unreachable = QStringLiteral("Could not reach the update server");
        const int startup = UpdateController::Startup;
        const int menu = UpdateController::Menu;
        const int about = UpdateController::About;
        // A newer release opens the update dialog unless the user is already looking at About. A
        // box appears only for the menu, where the user asked and would otherwise get no answer;
        // start-up stays quiet on failure.
        QTest::newRow("update, start-up") << 200 << newerFeed << startup << available << true << "";
        QTest::newRow("update, menu") << 200 << newerFeed << menu << available << true << "";
        QTest::newRow("update, about") << 200 << newerFeed << about << available << false << "";
        QTest::newRow("current, start-up") << 200 << sameFeed << startup << current << false << "";
        QTest::newRow("current, menu") << 200 << sameFeed << menu << current << false
                                       << "Check for Updates|Brimlark 0.7.0.0 is up to date.";
        QTest::newRow("current, about") << 200 << sameFeed << about << current << false << "";
        QTest::newRow("failed, start-up")
            << 404 << QByteArray() << startup << unreachable << false << "";
        QTest::newRow("failed, menu")
            << 404 << QByteArray() << menu << unreachable << false
            << "Check for Updates|Could not reach the update server.\nError transferring %1 - "
               "server replied: Not Found";
        QTest::newRow("failed, about")
            << 404 << QByteArray() << about << unreachable << false << "";
    }

    void outcomeReachesTheUser()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, feed);
        QFETCH(int, origin);
        QFETCH(QString, aboutLine);
        QFETCH(bool, updateDialog);
        QFETCH(QString, box);
        // The reply is set before the window is built, because the start-up check may ask at once.
        m_server.setReply(status, feed);
        if (origin != UpdateController::Startup) {
            // Turns the start-up check off for the other origins, so the one request counted later
            // can only come from the menu entry.
            storeGeneral({{"versionCheckEnabled", false}});
        }

        MainWindow window;
        auto* dialog = window.findChild<UpdateDialog*>();
        QVERIFY(dialog);
        if (origin == UpdateController::Startup) {
            QTRY_COMPARE(m_server.requests.size(), 1);
        } else {
            // Switched off: nothing asked at start-up.
            QTest::qWait(100);
            QCOMPARE(m_server.requests.size(), 0);
            QCOMPARE(aboutStatus(window), u"Checking for updates\u2026"_qs);
            const QString entryText =
                origin == UpdateController::Menu ? u"Check for Updates\u2026"_qs : "About";
            entry(helpMenu(window), entryText)->trigger();
            // Triggering the entry only starts the check; the request reaches the server once the
            // event loop runs again.
            QCOMPARE(m_server.requests.size(), 0);
            QTRY_COMPARE(m_server.requests.size(), 1);
        }
        QTRY_COMPARE(aboutStatus(window), aboutLine);
        // The line is already right, but a second request or an unwanted box could still follow,
        // so they get a moment to turn up.
        QTest::qWait(50);
        QCOMPARE(m_server.requests.size(), 1);
        QCOMPARE(dialog->isVisible(), updateDialog);
        if (updateDialog) {
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            QCOMPARE(dialog->release().latest, QStringLiteral("0.8.0"));
            QCOMPARE(dialog->findChild<QLabel*>("detail")->text(),
                     QStringLiteral("You have 0.7.0.0 (built 2026-10-15).\n"
                                    "The new version was released 2026-11-01."));
        }
        QCOMPARE(helpMenu(window)->aboutDialog()->isVisible(), origin == UpdateController::About);
        const QList<QMessageBox*> boxes = shownBoxes(window);
        if (box.isEmpty()) {
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1);
            QMessageBox* shown = boxes.constFirst();
            // Title and text are joined in the same form as the table's column, after the address
            // has been put in.
            QCOMPARE(shown->windowTitle() + QLatin1Char('|') + shown->text(),
                     box.replace(QStringLiteral("%1"), m_server.url().toString()));
            QCOMPARE(shown->textFormat(), Qt::PlainText);
            QCOMPARE(shown->buttons().size(), 1);
            QCOMPARE(shown->standardButton(shown->buttons().constFirst()), QMessageBox::Ok);
            // The 404 rows are the failures, the only ones to use the warning icon.
            QCOMPARE(shown->icon(),
                     status == 200 ? QMessageBox::Information : QMessageBox::Warning);
            // Depending on the style, the button's text carries a mnemonic or not, so both
            // spellings are tried.
            QVERIFY(clickButton(shown, QStringLiteral("&OK")) || clickButton(shown, "OK"));
            QTRY_VERIFY(shownBoxes(window).isEmpty());
        }
        // Only an answered check is dated, and the window writes it out at once.
        QCOMPARE(storedGeneral().value("lastUpdateCheck").toString(),
                 status == 200 ? today() : QString());
    }

    void skippingFromTheDialogIsStored()
    {
        m_server.setReply(200, newerFeed);
        MainWindow window;
        auto* dialog = window.findChild<UpdateDialog*>();
        QTRY_VERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton*>("skip"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        // Read while the window is still open, so the choice must have been stored at once and not
        // on closing.
        QCOMPARE(storedGeneral().value("skippedVersion").toString(), QStringLiteral("0.8.0"));

        // The same release is no longer offered, from the menu either.
        entry(helpMenu(window), u"Check for Updates\u2026"_qs)->trigger();
        // The server still offers 0.8.0, yet a skipped release is answered like no release at all.
        QTRY_COMPARE(shownBoxes(window).size(), 1);
        QCOMPARE(shownBoxes(window).constFirst()->text(),
                 QStringLiteral("Brimlark 0.7.0.0 is up to date."));
        QVERIFY(!dialog->isVisible());
    }

    void laterChangesNothingStored()
    {
        m_server.setReply(200, newerFeed);
        MainWindow window;
        auto* dialog = window.findChild<UpdateDialog*>();
        QTRY_VERIFY(dialog->isVisible());
        // Taken while the dialog is open, after the answered check, so any difference afterwards
        // comes from the button.
        const QJsonObject before = storedGeneral();
        QTest::mouseClick(dialog->findChild<QPushButton*>("later"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(storedGeneral(), before);
        QCOMPARE(before.value("skippedVersion").toString(), QString());
    }

    void closingWithACheckPendingSaysNothing()
    {
        // The server takes the request but never answers, which keeps the check pending for the
        // rest of the test.
        m_server.setMode(FeedServer::Silent);
        auto window = std::make_unique<MainWindow>();
        auto* controller = window->findChild<UpdateController*>();
        // The spies are objects of the test itself, so their counts can still be read after the
        // window and its controller have gone.
        QSignalSpy available(controller, &UpdateController::updateAvailable);
        QSignalSpy current(controller, &UpdateController::upToDate);
        QSignalSpy failed(controller, &UpdateController::checkFailed);
        QTRY_COMPARE(m_server.requests.size(), 1);
        // Turns null when the checker is deleted, which is how the test sees that it went with the
        // window.
        QPointer<Update::UpdateChecker> checker = controller->findChild<Update::UpdateChecker*>();
        QVERIFY(checker->isPending());

        entry(qobject_cast<MenuBar*>(window->menuBar())->fileMenu(), "Quit")->trigger();
        QVERIFY(!window->isVisible());
        window.reset();
        QVERIFY(!checker);
        // Leaves time for a late answer or timer to surface before the signals are counted.
        QTest::qWait(100);
        QCOMPARE(available.size() + current.size() + failed.size(), 0);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().cbegin(),
                             QApplication::topLevelWidgets().cend(),
                             [](QWidget* widget) { return widget->isVisible(); }));
    }
};

QTEST_MAIN(TestMainWindowUpdate)
#include "tst_mainwindowupdate.moc"
