/*
 * Checks the channel derived from a version string, the build's constants, its web addresses and
 * the identity that start-up gives the application. The channel test is table-driven: Qt Test
 * fills the table from the _data slot, then runs the matching slot once for each row. The other
 * slots compare against literals, so a new version or build date has to be changed here as well.
 */
#include "app/buildinfo.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>

class TestBuildInfo : public QObject
{
    Q_OBJECT

private slots:
    void channelFollowsTheVersionSuffix_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("channel");
        QTest::newRow("beta2") << "1.2.0-beta2"
                               << "beta";
        QTest::newRow("rc.1") << "1.2.0-rc.1"
                              << "rc";
        // The suffix starts after the first dash, here "alpha-rc", and its beginning decides, so
        // the later "rc" has no say.
        QTest::newRow("alpha first") << "1.2.0-alpha-rc"
                                     << "alpha";
        // Matching is case-sensitive: a capital letter makes the suffix unknown, and unknown
        // suffixes count as stable.
        QTest::newRow("capital") << "1.2.0-Alpha"
                                 << "stable";
        QTest::newRow("dev") << "1.2.0-dev"
                             << "stable";
        QTest::newRow("bare dash") << "1.2.0-"
                                   << "stable";
        QTest::newRow("no dash") << "0.7.0.0"
                                 << "stable";
        // The suffix is "x-beta", which doesn't begin with a known channel; searching from the
        // last dash would wrongly give beta.
        QTest::newRow("first dash only") << "1.0-x-beta"
                                         << "stable";
        QTest::newRow("empty") << ""
                               << "stable";
    }
    void channelFollowsTheVersionSuffix()
    {
        QFETCH(QString, version);
        QFETCH(QString, channel);
        QCOMPARE(BuildInfo::channelFromVersion(version), channel);
    }

    void constantsOfThisBuild()
    {
        QCOMPARE(BuildInfo::version(), QStringLiteral("0.7.0.0"));
        QCOMPARE(BuildInfo::buildDate(), QStringLiteral("2026-10-15"));
        QCOMPARE(BuildInfo::channel(), QStringLiteral("stable"));
        QCOMPARE(BuildInfo::fullVersion(), QStringLiteral("Brimlark v0.7.0.0 [2026-10-15]"));
    }

    // We own no server: nothing may point at someone else's host.
    void addressesStayUnderTheReservedDomain()
    {
        // The leading dot demands a whole top-level label, one reserved never to resolve in public
        // DNS.
        QVERIFY(BuildInfo::organisationDomain().endsWith(QLatin1String(".invalid")));
        for (const QString& address : {BuildInfo::webAddress(), BuildInfo::updateFeedAddress()}) {
            const QUrl url(address);
            QVERIFY2(url.isValid(), qPrintable(address));
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY2(url.host().endsWith(QLatin1String(".invalid")), qPrintable(address));
        }
        QCOMPARE(QUrl(BuildInfo::updateFeedAddress()).path(), QStringLiteral("/versions.json"));
    }

    void startUpSetsTheIdentity()
    {
        // Must run before the comparisons, since Qt otherwise defaults the application name to the
        // executable's.
        Startup::prepare();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Brimlark"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Quenderly"));
        QCOMPARE(QCoreApplication::organizationDomain(), BuildInfo::organisationDomain());
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("0.7.0.0"));
        QCOMPARE(QGuiApplication::applicationDisplayName(),
                 QStringLiteral("Brimlark v0.7.0.0 [2026-10-15]"));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBuildInfo)
#include "tst_buildinfo.moc"
