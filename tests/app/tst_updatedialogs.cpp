/*
 * Builds the About and update dialogs, clicks their buttons and checks the texts, the signals and
 * the addresses handed to the desktop. QDesktopServices is rerouted for five schemes to one
 * Browser object, so an opened address lands in a list instead of a real browser, and init()
 * empties that list before each test. Labels and most buttons are found by object name, so
 * renaming a widget means changing the tests too. The expected titles spell out version and build
 * date and have to follow the build's values.
 */
#include "app/about.h"
#include "app/startup.h"
#include "app/updatedialog.h"

#include <QDesktopServices>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

using Update::Release;

namespace {

// Returns null when no child has that name; the search covers nested children, so layout changes
// do not matter.
QLabel* label(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QLatin1String(name));
}

QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Fills Release by position: version, channel, release date, notes address, downloads address.
// Reordering the fields of that type would silently swap these strings.
Release release(const QString& notes, const QString& downloads)
{
    return {QStringLiteral("0.8.0"), QStringLiteral("stable"), QStringLiteral("2026-11-01"), notes,
            downloads};
}

} // namespace

// Stands in for the desktop's browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Has to be a slot taking one QUrl, because QDesktopServices calls it by the name "open"
    // through the meta-object system.
    void open(const QUrl& url) { opened << url; }
};

class TestUpdateDialogs : public QObject
{
    Q_OBJECT

private:
    Browser m_browser;

private slots:
    // Schemes the dialogs must refuse are captured as well; an address opened by mistake then
    // shows up in the list and does not reach the desktop.
    void initTestCase()
    {
        Startup::prepare();
        for (const char* scheme : {"https", "http", "file", "javascript", "ftp"}) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_browser, "open");
        }
    }

    // Handlers are registered for the whole process, so they are removed while the receiving
    // object still exists.
    void cleanupTestCase()
    {
        for (const char* scheme : {"https", "http", "file", "javascript", "ftp"}) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }

    void init() { m_browser.opened.clear(); }

    void aboutIsBuiltAsSpecified()
    {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Brimlark - Demo"));
        About about(&window);
        QCOMPARE(about.windowTitle(), QStringLiteral("Brimlark - Demo"));
        QVERIFY(about.isModal());
        QVERIFY(!about.isSizeGripEnabled());
        // Equal minimum and maximum sizes mean that the dialog cannot be resized.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(label(&about, "updateStatus")->text(), u"Checking for updates\u2026"_qs);
        QCOMPARE(label(&about, "updateStatus")->alignment(), Qt::AlignCenter);

        // The version line and the logo are looked for among all labels, by text and by a non-null
        // pixmap, so neither depends on an object name.
        QStringList texts;
        bool logo = false;
        for (const QLabel* shown : about.findChildren<QLabel*>()) {
            texts << shown->text();
            logo = logo || !shown->pixmap().isNull();
        }
        QVERIFY(logo);
        const QString version =
            QStringLiteral("Brimlark v0.7.0.0 [2026-10-15] v0.7.0.0 - Qt %1").arg(qVersion());
        QVERIFY2(texts.contains(version), qPrintable(texts.join(QLatin1Char('|'))));

        QPushButton* check = button(&about, "checkForUpdates");
        QCOMPARE(check->text(), QStringLiteral("Check for Updates"));
        QList<QPushButton*> ok;
        for (QPushButton* candidate : about.findChildren<QPushButton*>()) {
            if (candidate->text() == QLatin1String("Ok")) {
                ok << candidate;
            }
        }
        // There must be exactly one Ok button, and as the default button it is the one that Enter
        // presses.
        QCOMPARE(ok.size(), 1);
        QVERIFY(ok.constFirst()->isDefault());
    }

    // A parent whose title is still empty is treated like no parent at all; otherwise the dialog
    // would open with a blank title.
    void aboutTitleFallsBackToTheDisplayName_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::newRow("parent without a title yet") << true;
        QTest::newRow("no parent") << false;
    }

    void aboutTitleFallsBackToTheDisplayName()
    {
        QFETCH(bool, parent);
        QWidget window;
        About about(parent ? &window : nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("Brimlark v0.7.0.0 [2026-10-15]"));
    }

    // The status is a plain int so that rows can pass values outside the range 0 to 3; such values
    // must leave the line as it was.
    void aboutStatusLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");

        QTest::newRow("checking") << 0 << "" << u"Checking for updates\u2026"_qs;
        QTest::newRow("up to date") << 1 << "" << u"You\u2019re up to date"_qs;
        QTest::newRow("update") << 2 << "0.8.0"
                                << "Update available: 0.8.0";
        QTest::newRow("update, markup in the version") << 2 << "<b>0.8</b>"
                                                       << "Update available: <b>0.8</b>";
        QTest::newRow("unreachable") << 3 << ""
                                     << "Could not reach the update server";
        QTest::newRow("unknown keeps the line") << 4 << "0.9" << u"You\u2019re up to date"_qs;
        QTest::newRow("negative keeps the line") << -1 << "" << u"You\u2019re up to date"_qs;
    }

    void aboutStatusLine()
    {
        QFETCH(int, status);
        QFETCH(QString, version);
        QFETCH(QString, text);
        About about(nullptr);
        // A new dialog already reads "Checking for updates…", so starting from UpToDate makes row
        // 0 prove a real change and gives the unknown values a known text to keep.
        about.setUpdateStatus(About::UpToDate);
        about.setUpdateStatus(status, version);
        QLabel* line = label(&about, "updateStatus");
        QCOMPARE(line->text(), text);
        // Plain text makes the label show a version such as "<b>0.8</b>" with its tags; automatic
        // detection could render it as bold.
        QCOMPARE(line->textFormat(), Qt::PlainText);
    }

    void aboutAsksOnEveryShowingAndOnItsButton()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        About about(&window);
        QSignalSpy asks(&about, &About::checkForUpdates);
        QLabel* line = label(&about, "updateStatus");

        // open() returns at once, unlike exec(), so the test can go on to click inside the modal
        // dialog.
        about.open();
        QCOMPARE(asks.size(), 1);
        QCOMPARE(line->text(), u"Checking for updates\u2026"_qs);
        about.setUpdateStatus(About::UpdateAvailable, QStringLiteral("0.8.0"));
        QTest::mouseClick(button(&about, "checkForUpdates"), Qt::LeftButton);
        QCOMPARE(asks.size(), 2);
        QVERIFY(about.isVisible());

        // Ok hides the dialog, after which isVisible() is false for the remaining buttons, so at
        // most one of them is clicked.
        for (QAbstractButton* candidate : about.findChild<QDialogButtonBox*>()->buttons()) {
            if (candidate->text() == QLatin1String("Ok") && candidate->isVisible()) {
                QTest::mouseClick(candidate, Qt::LeftButton);
            }
        }
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        // Kept between showings until the next one resets it.
        QCOMPARE(line->text(), QStringLiteral("Update available: 0.8.0"));

        // Showing the same dialog again asks a third time and replaces the old result with the
        // checking text.
        about.open();
        QCOMPARE(asks.size(), 3);
        QCOMPARE(line->text(), u"Checking for updates\u2026"_qs);
    }

    void updateDialogShowsTheRelease()
    {
        UpdateDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), u"Brimlark \u2014 update available"_qs);
        QVERIFY(dialog.isModal());
        QVERIFY(button(&dialog, "later")->isDefault());
        QCOMPARE(button(&dialog, "releaseNotes")->text(), u"Release Notes\u2026"_qs);
        QCOMPARE(button(&dialog, "download")->text(), u"Download\u2026"_qs);
        QCOMPARE(button(&dialog, "skip")->text(), QStringLiteral("Skip This Version"));
        QCOMPARE(button(&dialog, "later")->text(), QStringLiteral("Later"));
        // Without a release there is no address to open, so both address buttons start disabled.
        QVERIFY(!button(&dialog, "releaseNotes")->isEnabled());
        QVERIFY(!button(&dialog, "download")->isEnabled());

        dialog.setRelease(release("https://n.invalid/0.8.0", "https://d.invalid/"),
                          QStringLiteral("0.7.0.0"), QStringLiteral("2026-10-15"));
        QLabel* heading = label(&dialog, "heading");
        QCOMPARE(heading->text(), QStringLiteral("Brimlark 0.8.0 is available"));
        QVERIFY(heading->font().bold());
        // QCOMPARE compares doubles with a tolerance, so rounding in the product does not matter.
        QCOMPARE(heading->font().pointSizeF(), dialog.font().pointSizeF() * 1.3);
        const QStringList lines = label(&dialog, "detail")->text().split(QLatin1Char('\n'));
        QCOMPARE(lines, QStringList({"You have 0.7.0.0 (built 2026-10-15).",
                                     "The new version was released 2026-11-01."}));
    }

    void feedTextIsShownLiterally()
    {
        UpdateDialog dialog(nullptr);
        Release odd{QStringLiteral("<img src=x>0.8"),
                    QStringLiteral("stable"),
                    QStringLiteral("<b>soon</b>"),
                    {},
                    {}};
        // The version and date are placeholders themselves. A text put together by chained arg()
        // calls would replace the first value again and read "You have %2 (built %2)"; the values
        // have to be inserted in one pass.
        dialog.setRelease(odd, QStringLiteral("%1"), QStringLiteral("%2"));
        QCOMPARE(label(&dialog, "heading")->text(),
                 QStringLiteral("Brimlark <img src=x>0.8 is available"));
        QCOMPARE(
            label(&dialog, "detail")->text(),
            QStringLiteral("You have %1 (built %2).\nThe new version was released <b>soon</b>."));
        QCOMPARE(label(&dialog, "heading")->textFormat(), Qt::PlainText);
        QCOMPARE(label(&dialog, "detail")->textFormat(), Qt::PlainText);
    }

    // An address opens only if its scheme is https and it names a host. The upper-case row belongs
    // to the accepted ones because QUrl lower-cases the scheme.
    void addressButtonsOpenOnlyWebPages_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");

        QTest::newRow("https") << "https://n.invalid/notes?v=0.8.0" << true;
        QTest::newRow("https, upper-case scheme") << "HTTPS://n.invalid/notes" << true;
        QTest::newRow("http") << "http://n.invalid/notes" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("https without host") << "https:///notes" << false;
        QTest::newRow("relative") << "notes.html" << false;
        QTest::newRow("empty") << "" << false;
    }

    void addressButtonsOpenOnlyWebPages()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        for (const char* name : {"releaseNotes", "download"}) {
            m_browser.opened.clear();
            // The address under test goes to the button being clicked, and the other button gets a
            // valid one. If the dialog mixed the two up, the enabled state or the opened address
            // would be wrong.
            const bool notes = qstrcmp(name, "releaseNotes") == 0;
            UpdateDialog dialog(nullptr);
            dialog.setRelease(release(notes ? address : QStringLiteral("https://other.invalid/"),
                                      notes ? QStringLiteral("https://other.invalid/") : address),
                              QStringLiteral("0.7.0.0"), QStringLiteral("2026-10-15"));
            dialog.resize(400, 200);
            dialog.show();
            QPushButton* shown = button(&dialog, name);
            QCOMPARE(shown->isEnabled(), opens);
            // The click is sent to disabled buttons too; for those the list must stay empty.
            QTest::mouseClick(shown, Qt::LeftButton);
            QCOMPARE(m_browser.opened.size(), opens ? 1 : 0);
            if (opens) {
                QCOMPARE(m_browser.opened.constFirst(), QUrl(address, QUrl::TolerantMode));
            }
            // Opening leaves the dialog up.
            QVERIFY(dialog.isVisible());
        }
    }

    void skipAndLaterClose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("skipped");
        QTest::newRow("skip") << "skip" << QStringList{"0.8.0"};
        QTest::newRow("later") << "later" << QStringList{};
    }

    // Both buttons close the dialog through rejected(); the difference is that "skip" also emits
    // skipVersion with the offered version.
    void skipAndLaterClose()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, skipped);
        QWidget window;
        window.resize(400, 300);
        window.show();
        UpdateDialog dialog(&window);
        dialog.setRelease(release({}, {}), QStringLiteral("0.7.0.0"), QStringLiteral("2026-10-15"));
        QSignalSpy skips(&dialog, &UpdateDialog::skipVersion);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.open();
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(button(&dialog, qPrintable(name)), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(rejected.size(), 1);
        // Comparing whole lists checks count and content together: one "0.8.0" for "skip", nothing
        // for "later".
        QStringList got;
        for (const QList<QVariant>& arguments : skips) {
            got << arguments.at(0).toString();
        }
        QCOMPARE(got, skipped);
        QVERIFY(m_browser.opened.isEmpty());
    }
};

QTEST_MAIN(TestUpdateDialogs)
#include "tst_updatedialogs.moc"
