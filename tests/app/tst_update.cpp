/*
 * Checks the three decisions behind an update notice, each on its own: whether a check is due,
 * what a feed says about one tool, and whether the release found is worth offering. Rows in the
 * _data slots carry the input and the expected answer, and the slot of the same name runs once for
 * each row. The current date and the feed are passed in as arguments, so results depend on neither
 * the clock nor a network. The link between the steps is Release, which parsing fills and picking
 * takes.
 */
#include "app/update.h"

#include <QTest>

using Update::Release;

namespace {

// The day the due rows are counted from. Moving it shifts their boundaries, since 2026-10-13 is a
// weekly hit only because it lies exactly seven days earlier.
const QDate today(2026, 10, 20);

// Fills in the two links, which no row of the offer table varies. In a slot that fetches a column
// called release, the local variable hides this function.
Release release(const QString& latest, const QString& channel, const QString& released)
{
    return {latest, channel, released, QStringLiteral("https://example.invalid/notes"),
            QStringLiteral("https://example.invalid/download")};
}

// JSON written with single quotes, to keep the tables readable.
QByteArray json(const char* text)
{
    // Replaces every single quote, so the texts in the tables cannot contain an apostrophe.
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void checkIsDueByIntervalAndLastCheck_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("lastCheck");
        QTest::addColumn<bool>("due");

        // Being switched off outranks everything else, even a check that has never been made.
        QTest::newRow("switched off, never checked") << false << "weekly"
                                                     << "" << false;
        QTest::newRow("switched off, long ago") << false << "daily"
                                                << "2020-01-01" << false;
        QTest::newRow("never checked") << true << "weekly"
                                       << "" << true;
        // A last check that cannot be read as a date counts as no check at all, so the answer is
        // due instead of a silent stop. The same goes for 30 February in the next row.
        QTest::newRow("malformed date") << true << "weekly"
                                        << "20.10.2026" << true;
        QTest::newRow("impossible date") << true << "daily"
                                         << "2026-02-30" << true;
        // Without the newline this would be today and not due, so the row shows that the text is
        // not trimmed before it is read.
        QTest::newRow("date with a newline") << true << "daily"
                                             << "2026-10-20\n"
                                             << true;
        // From the 14th to the 20th is six days, one short. The next row sits on the boundary,
        // where seven days are enough.
        QTest::newRow("weekly, six days") << true << "weekly"
                                          << "2026-10-14" << false;
        QTest::newRow("weekly, seven days") << true << "weekly"
                                            << "2026-10-13" << true;
        // A month counts as 28 days whatever the calendar says. From 23 September to 20 October is
        // 7 + 20 = 27 days, and starting a day earlier makes 28.
        QTest::newRow("monthly, 27 days") << true << "monthly"
                                          << "2026-09-23" << false;
        QTest::newRow("monthly, 28 days") << true << "monthly"
                                          << "2026-09-22" << true;
        QTest::newRow("daily, same day") << true << "daily"
                                         << "2026-10-20" << false;
        QTest::newRow("daily, next day") << true << "daily"
                                         << "2026-10-19" << true;
        // An interval with an unknown text falls back to seven days: hourly is not due after six,
        // and the row below is due after seven.
        QTest::newRow("other text, six days") << true << "hourly"
                                              << "2026-10-14" << false;
        QTest::newRow("other text, seven days") << true << "Daily"
                                                << "2026-10-13" << true;
        // The last check lies 42 days ahead, so the elapsed time is negative and stays below the
        // interval.
        QTest::newRow("last check in the future") << true << "daily"
                                                  << "2026-12-01" << false;
    }

    void checkIsDueByIntervalAndLastCheck()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, interval);
        QFETCH(QString, lastCheck);
        QFETCH(bool, due);
        QCOMPARE(Update::isCheckDue(enabled, interval, lastCheck, today), due);
    }

    // Two outcomes are kept apart. If the way to the tool's entry is broken, there is no result,
    // but once the key is found there is a Release, with empty text for whatever cannot be used.
    void feedIsReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<Release>("release");

        const Release full{"0.8.0", "stable", "2026-11-01", "https://n.invalid/x",
                           "https://d.invalid/y"};
        // Other tools, extra keys in the entry and extra keys at the root are passed over without
        // harm.
        QTest::newRow("full entry")
            << json("{'tools': {'other': {'latest': '9'}, 'brimlark': {'latest': '0.8.0',"
                    "'channel': 'stable', 'released': '2026-11-01', 'notes_url': "
                    "'https://n.invalid/x',"
                    "'downloads_url': 'https://d.invalid/y', 'extra': 1}}, 'more': []}")
            << true << full;
        QTest::newRow("missing keys read empty")
            << json("{'tools': {'brimlark': {'latest': '0.8.0'}}}") << true
            << Release{"0.8.0", "", "", "", ""};
        // Values of another type are not converted: the number 8 reads as empty text and not as
        // "8".
        QTest::newRow("fields that are no string read empty")
            << json("{'tools': {'brimlark': {'latest': 8, 'channel': null,"
                    "'released': ['2026-11-01'], 'notes_url': {}, 'downloads_url': true}}}")
            << true << Release{};
        // The key exists, so a Release is found although the entry is a plain string. Its version
        // is empty, and the offer table has a row showing that an empty version is not offered.
        QTest::newRow("entry that is no object")
            << json("{'tools': {'brimlark': '0.8.0'}}") << true << Release{};
        QTest::newRow("no entry for the tool")
            << json("{'tools': {'other': {'latest': '0.8.0'}}}") << false << Release{};
        // Keys are compared with their case, so Brimlark does not match the brimlark asked for.
        QTest::newRow("tool key in another case")
            << json("{'tools': {'Brimlark': {'latest': '0.8.0'}}}") << false << Release{};
        // A list is not searched for the entry, even if one of its objects has the right key.
        QTest::newRow("tools is no object")
            << json("{'tools': [{'brimlark': {'latest': '0.8.0'}}]}") << false << Release{};
        QTest::newRow("root is a list") << json("[{'tools': {}}]") << false << Release{};
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << false << Release{};
        QTest::newRow("empty") << QByteArray() << false << Release{};
    }

    void feedIsReadLeniently()
    {
        QFETCH(QByteArray, feed);
        QFETCH(bool, found);
        QFETCH(Release, release);
        const std::optional<Release> read = Update::parseFeed(feed, QStringLiteral("brimlark"));
        QCOMPARE(read.has_value(), found);
        // Without a value there is nothing to compare, and reading through an empty optional would
        // be undefined. The fields are compared one by one so that a failure names the one that
        // differs.
        if (found) {
            QCOMPARE(read->latest, release.latest);
            QCOMPARE(read->channel, release.channel);
            QCOMPARE(read->released, release.released);
            QCOMPARE(read->notesUrl, release.notesUrl);
            QCOMPARE(read->downloadsUrl, release.downloadsUrl);
        }
    }

    void releaseIsOfferedOnlyWhenNewerAndSuitable_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("buildDate");
        QTest::addColumn<QString>("runningChannel");
        QTest::addColumn<Release>("release");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<bool>("offered");

        // The usual running build. Most rows keep these three values and change one thing about
        // the release, so that a single rule decides the result.
        const QString v = QStringLiteral("0.7.0.0");
        const QString built = QStringLiteral("2026-10-15");
        const QString stable = QStringLiteral("stable");
        QTest::newRow("newer stable release")
            << v << built << stable << release("0.8.0", "stable", "2026-11-01") << "" << true;
        QTest::newRow("same version")
            << v << built << stable << release("0.7.0.0", "stable", "2026-11-01") << "" << false;
        // The numbers are equal and the texts differ only in case, yet that makes it another
        // version, and the later date gets it offered.
        QTest::newRow("version differs only in case")
            << "1.0-RC" << built << stable << release("1.0-rc", "stable", "2026-11-01") << ""
            << true;
        QTest::newRow("empty version")
            << v << built << stable << release("", "stable", "2026-11-01") << "" << false;
        QTest::newRow("skipped version")
            << v << built << stable << release("0.8.0", "stable", "2026-11-01") << "0.8.0" << false;
        // Skipping applies to the one version that was named, so 0.9.0 is offered although 0.8.0
        // was skipped.
        QTest::newRow("another version than the skipped")
            << v << built << stable << release("0.9.0", "stable", "2026-12-01") << "0.8.0" << true;
        // The next four rows cover channels. A stable release suits both kinds of build and a beta
        // release only a beta build, while an rc release is not offered to a beta build.
        QTest::newRow("beta release, stable build")
            << v << built << stable << release("0.8.0-beta1", "beta", "2026-11-01") << "" << false;
        QTest::newRow("stable release, beta build")
            << "0.7.0-beta1" << built << "beta" << release("0.8.0", "stable", "2026-11-01") << ""
            << true;
        QTest::newRow("beta release, beta build")
            << "0.7.0-beta1" << built << "beta" << release("0.7.0-beta2", "beta", "2026-11-01")
            << "" << true;
        QTest::newRow("rc release, beta build")
            << "0.7.0-beta1" << built << "beta" << release("0.7.0-rc1", "rc", "2026-11-01") << ""
            << false;
        // The release must be later than the build, not merely as late. With a build of 2026-10-15
        // the same day is refused and 2026-10-16 is accepted.
        QTest::newRow("released on the build date, other version")
            << v << built << stable << release("0.8.0", "stable", "2026-10-15") << "" << false;
        QTest::newRow("released before the build")
            << v << built << stable << release("0.8.0", "stable", "2026-10-14") << "" << false;
        QTest::newRow("released one day after the build")
            << v << built << stable << release("0.8.0", "stable", "2026-10-16") << "" << true;
        // Compared as plain text, "z" and the "9" in the next row would both sort after 2026-10-15
        // and pass. They are refused because the release date must be a real date.
        QTest::newRow("release date is no date")
            << v << built << stable << release("0.8.0", "stable", "z") << "" << false;
        QTest::newRow("release date is a digit")
            << v << built << stable << release("0.8.0", "stable", "9") << "" << false;
        QTest::newRow("release date impossible")
            << v << built << stable << release("0.8.0", "stable", "2026-13-01") << "" << false;
        // The day has a single digit, so the text does not have the full year-month-day form and
        // is refused although its meaning is clear.
        QTest::newRow("release date in another form")
            << v << built << stable << release("0.8.0", "stable", "2026-11-1") << "" << false;
        QTest::newRow("empty release date")
            << v << built << stable << release("0.8.0", "stable", "") << "" << false;
        // A later date does not make up for a lower version: 6 is below 7 in the second part.
        QTest::newRow("older version with a later date")
            << v << built << stable << release("0.6.9", "stable", "2026-11-01") << "" << false;
        QTest::newRow("older version, fewer parts")
            << v << built << stable << release("0.6", "stable", "2026-11-01") << "" << false;
        QTest::newRow("same numbers, fewer parts")
            << v << built << stable << release("0.7", "stable", "2026-11-01") << "" << true;
        // As text "10" would sort before "9". Compared as numbers, 10 is greater and the release
        // is newer.
        QTest::newRow("numbers compared as numbers")
            << "0.9.0" << built << stable << release("0.10.0", "stable", "2026-11-01") << ""
            << true;
        // These parts are too large for a 64-bit integer, so converting them would fail or lose
        // digits. This row and the next swap the two versions to test both directions.
        QTest::newRow("long numbers")
            << "1.99999999999999999999" << built << stable
            << release("1.100000000000000000000", "stable", "2026-11-01") << "" << true;
        QTest::newRow("long numbers, lower")
            << "1.100000000000000000000" << built << stable
            << release("1.99999999999999999999", "stable", "2026-11-01") << "" << false;
        // The numbers match and only the suffix is gone, so the release does not count as older
        // and the date lets it through.
        QTest::newRow("pre-release reaching its release")
            << "0.8.0-beta2" << built << "beta" << release("0.8.0", "stable", "2026-11-01") << ""
            << true;
        // The channel is given as stable here, so the refusal comes from the version alone: 0.8.0
        // is below 0.8.1.
        QTest::newRow("release going back to a pre-release")
            << "0.8.1" << built << stable << release("0.8.0-rc1", "stable", "2026-11-01") << ""
            << false;
        // Autumn has no number to compare, so it cannot be judged older, and being released after
        // the build is enough.
        QTest::newRow("version that is no number: the date decides")
            << v << built << stable << release("Autumn", "stable", "2026-11-01") << "" << true;
    }

    void releaseIsOfferedOnlyWhenNewerAndSuitable()
    {
        QFETCH(QString, running);
        QFETCH(QString, buildDate);
        QFETCH(QString, runningChannel);
        QFETCH(Release, release);
        QFETCH(QString, skipped);
        QFETCH(bool, offered);
        const std::optional<Release> picked =
            Update::pickUpdate(running, buildDate, runningChannel, release, skipped);
        QCOMPARE(picked.has_value(), offered);
        if (offered) {
            // Compares the whole release, links included, so it must come back unchanged.
            QVERIFY(*picked == release);
        }
    }
};

// Runs without a GUI application, since nothing tested here needs widgets or a display.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
