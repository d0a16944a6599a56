/*
 * Drives a real UpdateController and its checker against an in-process HTTPS server and judges a
 * check by the signal it emits, the stored check date, the number of saves and the requests
 * received. A networked test scripts the server, builds a Checking, starts a check and waits on
 * the signal spies, because replies arrive through the event loop. Refused addresses fail inside
 * check() itself and are compared without waiting. The server is shared by all tests, so init()
 * resets it. The default feed address and default TLS configuration are process-wide, so code that
 * changes them puts them back.
 */
#include "app/buildinfo.h"
#include "app/feedserver.h"
#include "app/updatechecker.h"
#include "app/updatecontroller.h"
#include "widgets/generalpage.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using Update::Release;

namespace {

// The placeholders follow the order of the arg() call, not of the parameters: feed("0.8.0-beta1",
// "2026-11-01", "beta") fills %1, %3 and %2. Values go in unescaped, so a quote or backslash in
// one would break the JSON.
QByteArray feed(const QString& latest, const QString& released, const QString& channel = "stable")
{
    return QStringLiteral("{\"tools\": {\"brimlark\": {\"latest\": \"%1\", \"channel\": "
                          "\"%2\", \"released\": \"%3\", \"notes_url\": \"https://n.invalid/\", "
                          "\"downloads_url\": \"https://d.invalid/\"}}}")
        .arg(latest, channel, released)
        .toUtf8();
}

// Uses UTC because the result is compared with the stored check date; a local date would differ
// for part of the day outside UTC.
QString today()
{
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
}

// The controller with its page and a count of save calls; the checker fetches from `url`.
struct Checking
{
    // The timeout is set in the body because the checker is a child of the controller and can be
    // looked up only once make() has returned.
    explicit Checking(const QUrl& url, int timeout = 5000)
        : controller(make(url))
    {
        checker()->setTransferTimeout(timeout);
    }
    // Runs from the initializer list, so it may use only the members declared before `controller`:
    // the page it passes on and the counter its callback increments.
    std::unique_ptr<UpdateController> make(const QUrl& url)
    {
        Update::UpdateChecker::setDefaultFeedUrl(url);
        auto made = std::make_unique<UpdateController>(
            &page, [this] { ++saves; }, nullptr);
        // An empty address brings back the built-in one. The checker just made keeps the address
        // it was constructed with, so this affects later checkers only.
        Update::UpdateChecker::setDefaultFeedUrl({});
        return made;
    }
    // Looks the checker up through the controller on each call, so it must not be used after
    // controller.reset(); a test that needs it longer keeps its own pointer first.
    Update::UpdateChecker* checker() { return controller->findChild<Update::UpdateChecker*>(); }

    // Declaration order matters here: the page and counter exist before the controller that refers
    // to them and, as members are destroyed in reverse, outlive it. The spies come after the
    // controller because their initializers need its pointer.
    GeneralPage page;
    int saves = 0;
    std::unique_ptr<UpdateController> controller;
    QSignalSpy available{controller.get(), &UpdateController::updateAvailable};
    QSignalSpy upToDate{controller.get(), &UpdateController::upToDate};
    QSignalSpy failed{controller.get(), &UpdateController::checkFailed};

    // Sums the three signals, so a check that reports twice, or through two different signals,
    // shows as 2 where the tests expect 1.
    int outcomes() const { return available.size() + upToDate.size() + failed.size(); }
};

} // namespace

class TestUpdateController : public QObject
{
    Q_OBJECT

private:
    FeedServer m_server;

private slots:
    // A failed QVERIFY in initTestCase() makes Qt Test skip the test functions, so none runs
    // without a trusted, listening server.
    void initTestCase()
    {
        QVERIFY(FeedServer::trustFixture());
        QVERIFY(m_server.start());
    }

    // Qt Test calls this before each test function and each data row. It sets no reply, so a test
    // that expects a particular answer calls setReply() itself.
    void init()
    {
        m_server.requests.clear();
        m_server.setMode(FeedServer::Answer);
        m_server.setLocation({});
    }

    void builtInFeedIsHttps()
    {
        const QUrl url = Update::UpdateChecker::defaultFeedUrl();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/versions.json"));
        // The top-level domain .invalid is reserved and does not resolve; builtInFeedAsksNoOne()
        // relies on the built-in address having such a host.
        QVERIFY(url.host().endsWith(QStringLiteral(".invalid")));
        QObject owner;
        QCOMPARE(Update::UpdateChecker(&owner).transferTimeout(), 5000);
    }

    // The origin varies between rows so that a controller reporting one fixed origin would be
    // noticed. It travels as an int and is cast back to the enum in the test.
    void outcomeOfAnAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("outcome");

        QTest::newRow("update") << 200 << feed("0.8.0", "2026-11-01") << int(UpdateController::Menu)
                                << "available";
        QTest::newRow("same version") << 200 << feed(BuildInfo::version(), "2026-11-01")
                                      << int(UpdateController::About) << "upToDate";
        // The version is newer than the build's, so the date decides: a release from the build day
        // itself is not offered, it has to be later.
        QTest::newRow("released on the build date") << 200 << feed("0.8.0", BuildInfo::buildDate())
                                                    << int(UpdateController::Startup) << "upToDate";
        // Version and date alone would make this an update; what holds it back is that a stable
        // build is not offered a beta.
        QTest::newRow("beta for a stable build") << 200 << feed("0.8.0-beta1", "2026-11-01", "beta")
                                                 << int(UpdateController::Menu) << "upToDate";
        // A 200 reply that cannot be parsed still counts as an answer: it ends as "up to date",
        // and the date is stored.
        QTest::newRow("no JSON") << 200 << QByteArray("<html>hello</html>")
                                 << int(UpdateController::Menu) << "upToDate";
        // The body is a valid update, so this row shows that the status code outranks the content.
        QTest::newRow("not found")
            << 404 << feed("0.8.0", "2026-11-01") << int(UpdateController::Menu) << "failed";
        QTest::newRow("server error")
            << 500 << QByteArray() << int(UpdateController::About) << "failed";
        // The limit is inclusive: exactly maxFeedSize bytes are accepted and then fail to parse,
        // which gives "up to date" rather than a failure.
        QTest::newRow("body at the limit, no JSON")
            << 200 << QByteArray(Update::UpdateChecker::maxFeedSize, ' ')
            << int(UpdateController::Menu) << "upToDate";
        // Blanks after a JSON document are legal, so this feed would parse as an update; its
        // length alone makes it fail.
        QTest::newRow("body over the limit")
            << 200
            << feed("0.8.0", "2026-11-01") + QByteArray(Update::UpdateChecker::maxFeedSize, ' ')
            << int(UpdateController::Menu) << "failed";
        QTest::newRow("body far over the limit") << 200 << QByteArray(4 * 1024 * 1024, ' ')
                                                 << int(UpdateController::Startup) << "failed";
    }

    void outcomeOfAnAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, origin);
        QFETCH(QString, outcome);
        m_server.setReply(status, body);
        Checking checking(m_server.url());
        // An old marker date lets the test tell "left alone" from "stored": it must survive a
        // failure and be replaced by today's date after an answer.
        checking.page.setLastUpdateCheck(QStringLiteral("2001-01-01"));

        checking.controller->check(UpdateController::Origin(origin));
        QTRY_COMPARE(checking.outcomes(), 1);
        // QTRY_COMPARE returns as soon as the first outcome arrives. The extra wait keeps the
        // event loop running, so that a second, late signal would be counted below.
        QTest::qWait(50);
        QCOMPARE(checking.outcomes(), 1);
        QCOMPARE(m_server.requests.size(), 1);
        const QByteArray head = m_server.requests.constFirst();
        QVERIFY(head.startsWith("GET /versions.json HTTP/1.1"));
        QCOMPARE(FeedServer::header(head, "User-Agent"),
                 QByteArray("Brimlark/0.7.0.0 (+https://brimlark.invalid)"));

        // Status 200 is not enough, because the oversized bodies also arrive with it and yet count
        // as failures. For those rows the date stays at 2001-01-01 and nothing is saved.
        const bool answered = status == 200 && outcome != "failed";
        QCOMPARE(checking.page.lastUpdateCheck(),
                 answered ? today() : QStringLiteral("2001-01-01"));
        QCOMPARE(checking.saves, answered ? 1 : 0);
        if (outcome == "available") {
            QCOMPARE(checking.available.size(), 1);
            const auto release = checking.available.constFirst().at(0).value<Release>();
            QCOMPARE(release.latest, QStringLiteral("0.8.0"));
            QCOMPARE(release.released, QStringLiteral("2026-11-01"));
            QCOMPARE(release.notesUrl, QStringLiteral("https://n.invalid/"));
            QCOMPARE(checking.available.constFirst().at(1).value<UpdateController::Origin>(),
                     UpdateController::Origin(origin));
        } else if (outcome == "upToDate") {
            QCOMPARE(checking.upToDate.size(), 1);
            QCOMPARE(checking.upToDate.constFirst().at(0).value<UpdateController::Origin>(),
                     UpdateController::Origin(origin));
        } else {
            QCOMPARE(checking.failed.size(), 1);
            QVERIFY(!checking.failed.constFirst().at(0).toString().isEmpty());
            QCOMPARE(checking.failed.constFirst().at(1).value<UpdateController::Origin>(),
                     UpdateController::Origin(origin));
        }
        QVERIFY(!checking.checker()->isPending());
    }

    // One byte over the limit is enough to fail. The exact text is compared so that the size is
    // named as the reason, not a general transfer error such as the "Operation canceled" of a
    // timeout.
    void tooLongBodyFailsWithItsReason()
    {
        m_server.setReply(200, QByteArray(Update::UpdateChecker::maxFeedSize + 1, ' '));
        Checking checking(m_server.url());
        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE(checking.failed.size(), 1);
        QCOMPARE(checking.failed.constFirst().at(0).toString(),
                 QStringLiteral("The update feed is larger than 64 KiB"));
    }

    void silentServerTimesOut_data()
    {
        QTest::addColumn<bool>("handshake");
        QTest::newRow("no handshake") << false;
        QTest::newRow("no answer after the handshake") << true;
    }

    // Covers both stages at which a server can fall silent: MuteServer leaves the TLS handshake
    // unanswered, while FeedServer in Silent mode completes it and then withholds the reply.
    void silentServerTimesOut()
    {
        QFETCH(bool, handshake);
        MuteServer mute;
        QVERIFY(mute.start());
        m_server.setMode(FeedServer::Silent);
        Checking checking(handshake ? m_server.url() : mute.url(), 300);
        QElapsedTimer clock;
        clock.start();
        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE_WITH_TIMEOUT(checking.failed.size(), 1, 5000);
        // The lower bound shows that the timeout ended the check and not an early error. It sits
        // below the 300 ms set above because Qt's coarse timers may fire a few percent early.
        QVERIFY(clock.elapsed() >= 250);
        QCOMPARE(checking.failed.constFirst().at(0).toString(),
                 QStringLiteral("Operation canceled"));
        QCOMPARE(checking.outcomes(), 1);
        QCOMPARE(checking.saves, 0);
        QCOMPARE(checking.page.lastUpdateCheck(), QString());
    }

    void redirectToHttpIsNotFollowed()
    {
        MuteServer plain;
        QVERIFY(plain.start());
        // Keeps the port of the listening server and changes only the scheme, so a redirect that
        // was followed would really connect and show in wasReached().
        QUrl target = plain.url();
        target.setScheme(QStringLiteral("http"));
        m_server.setReply(302, {});
        m_server.setLocation(target.toEncoded());
        Checking checking(m_server.url());
        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE(checking.failed.size(), 1);
        QTest::qWait(50);
        QVERIFY(!plain.wasReached());
        QVERIFY2(checking.failed.constFirst().at(0).toString().contains(QStringLiteral("redirect"),
                                                                        Qt::CaseInsensitive),
                 qPrintable(checking.failed.constFirst().at(0).toString()));
        QCOMPARE(checking.saves, 0);
    }

    void untrustedCertificateFails()
    {
        // The default configuration is saved first and put back once the failure has arrived,
        // because the other tests need the fixture's certificate trusted.
        const QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        QSslConfiguration plain = trusting;
        plain.setCaCertificates(QSslConfiguration::systemCaCertificates());
        QSslConfiguration::setDefaultConfiguration(plain);
        m_server.setReply(200, feed("0.8.0", "2026-11-01"));
        Checking checking(m_server.url());
        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE(checking.failed.size(), 1);
        QSslConfiguration::setDefaultConfiguration(trusting);
        QVERIFY2(checking.failed.constFirst().at(0).toString().contains(QStringLiteral("SSL")),
                 qPrintable(checking.failed.constFirst().at(0).toString()));
        // The handshake fails before any HTTP is sent, so the server must not have recorded a
        // request.
        QCOMPARE(m_server.requests.size(), 0);
        QCOMPARE(checking.saves, 0);
    }

    void addressOtherThanHttpsFailsWithoutARequest_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("http") << QUrl(QStringLiteral("http://localhost:1/versions.json"));
        QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/hostname"));
        QTest::newRow("no host") << QUrl(QStringLiteral("https:///versions.json"));
        QTest::newRow("relative") << QUrl(QStringLiteral("versions.json"));
        QTest::newRow("reserved host")
            << QUrl(QStringLiteral("https://updates.brimlark.invalid/v"));
        // QUrl lower-cases the host when it parses, so this row must end like the one before it.
        QTest::newRow("reserved host, upper case") << QUrl(QStringLiteral("https://X.INVALID/v"));
    }

    void addressOtherThanHttpsFailsWithoutARequest()
    {
        QFETCH(QUrl, url);
        Checking checking(url);
        checking.controller->check(UpdateController::About);
        // Compared directly, with no QTRY: checkFailed has to be emitted before check() returns,
        // so callers must expect the signal during their own call.
        QCOMPARE(checking.failed.size(), 1);
        QCOMPARE(checking.failed.constFirst().at(1).value<UpdateController::Origin>(),
                 UpdateController::About);
        QVERIFY(!checking.checker()->isPending());
        QCOMPARE(checking.saves, 0);
    }

    void builtInFeedAsksNoOne()
    {
        Checking checking({});
        QCOMPARE(checking.checker()->feedUrl(), Update::UpdateChecker::defaultFeedUrl());
        checking.controller->check(UpdateController::Menu);
        QCOMPARE(checking.failed.size(), 1);
        QCOMPARE(checking.failed.constFirst().at(0).toString(),
                 QStringLiteral("No update server is set up"));
        QVERIFY(!checking.checker()->isPending());
    }

    // Both calls are made without returning to the event loop, so the first check is still pending
    // when the second starts. Only the second may report, which the About origin proves; the 200
    // ms wait gives the first time to show up wrongly.
    void secondCheckReplacesThePendingOne()
    {
        m_server.setReply(200, feed("0.8.0", "2026-11-01"));
        Checking checking(m_server.url());
        checking.controller->check(UpdateController::Menu);
        checking.controller->check(UpdateController::About);
        QTRY_COMPARE(checking.outcomes(), 1);
        QTest::qWait(200);
        QCOMPARE(checking.outcomes(), 1);
        QCOMPARE(checking.available.size(), 1);
        QCOMPARE(checking.available.constFirst().at(1).value<UpdateController::Origin>(),
                 UpdateController::About);
        QCOMPARE(checking.saves, 1);
    }

    // Saves are counted step by step: skipping stores the version (1), and the answered check
    // stores the date (2). A skip covers one version, so 0.8.1 is offered although 0.8.0 was
    // skipped.
    void skippedVersionIsStoredAndNoLongerOffered()
    {
        m_server.setReply(200, feed("0.8.0", "2026-11-01"));
        Checking checking(m_server.url());
        checking.controller->skipVersion(QStringLiteral("0.8.0"));
        QCOMPARE(checking.page.skippedVersion(), QStringLiteral("0.8.0"));
        QCOMPARE(checking.saves, 1);

        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE(checking.upToDate.size(), 1);
        QCOMPARE(checking.saves, 2);

        m_server.setReply(200, feed("0.8.1", "2026-11-08"));
        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE(checking.available.size(), 1);
        QCOMPARE(checking.available.constFirst().at(0).value<Release>().latest,
                 QStringLiteral("0.8.1"));
    }

    // The interval is inclusive: with "weekly", a check six days old is still fresh and one seven
    // days old is due. A missing date counts as due, but the off switch outranks both.
    void startupCheckFollowsThePreferences_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("daysAgo"); // -1: never checked
        QTest::addColumn<bool>("asks");

        QTest::newRow("switched off, never checked") << false << "daily" << -1 << false;
        QTest::newRow("switched off, long ago") << false << "daily" << 400 << false;
        QTest::newRow("never checked") << true << "weekly" << -1 << true;
        QTest::newRow("weekly, six days") << true << "weekly" << 6 << false;
        QTest::newRow("weekly, seven days") << true << "weekly" << 7 << true;
        QTest::newRow("daily, today") << true << "daily" << 0 << false;
    }

    void startupCheckFollowsThePreferences()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, interval);
        QFETCH(int, daysAgo);
        QFETCH(bool, asks);
        m_server.setReply(200, feed("0.8.0", "2026-11-01"));
        Checking checking(m_server.url());
        const QString last =
            daysAgo < 0
                ? QString()
                : QDateTime::currentDateTimeUtc().date().addDays(-daysAgo).toString(Qt::ISODate);
        // Preferences are loaded after the controller was built, so checkOnStartup() has to read
        // them from the page when called, not from a copy taken at construction.
        checking.page.load(QJsonObject{{"versionCheckEnabled", enabled},
                                       {"updateInterval", interval},
                                       {"lastUpdateCheck", last}});
        checking.controller->checkOnStartup();
        if (asks) {
            QTRY_COMPARE(checking.available.size(), 1);
            QCOMPARE(checking.available.constFirst().at(1).value<UpdateController::Origin>(),
                     UpdateController::Startup);
            QCOMPARE(checking.page.lastUpdateCheck(), today());
        } else {
            // Nothing is expected, so there is no event to wait for; the pause gives an unwanted
            // request time to reach the server.
            QTest::qWait(100);
            QCOMPARE(checking.outcomes(), 0);
            QCOMPARE(checking.page.lastUpdateCheck(), last);
        }
        QCOMPARE(m_server.requests.size(), asks ? 1 : 0);
    }

    // Waits until the server holds the request, so the controller is destroyed in the middle of a
    // transfer. The spies outlive their sender, which lets outcomes() still be read afterwards.
    void destroyingThePendingCheckSaysNothing()
    {
        m_server.setMode(FeedServer::Silent);
        Checking checking(m_server.url());
        checking.controller->check(UpdateController::Menu);
        QTRY_COMPARE(m_server.requests.size(), 1);
        QPointer<Update::UpdateChecker> checker = checking.checker();
        QVERIFY(checker->isPending());
        checking.controller.reset();
        QVERIFY(!checker);
        QTest::qWait(100);
        QCOMPARE(checking.outcomes(), 0);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUpdateController)
#include "tst_updatecontroller.moc"
