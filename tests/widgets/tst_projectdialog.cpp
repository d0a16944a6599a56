/*
 * Checks the dialog that asks for a new project's name. Each test opens it with showCreate, waits
 * until it is on screen and then presses OK or leaves another way. An OK with an empty name keeps
 * the dialog open with an error, while a good name closes it and emits accepted.
 */
#include "widgets/projectdialog.h"

#include "widgets/dialogtest.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace DialogTest;

class TestProjectDialog : public QObject
{
    Q_OBJECT

private slots:
    void emptyNameIsRefusedAndStaysOpen();
    void nameIsReadAfterAcceptance();
    void showCreateClearsNameAndErrorAndFocusesName();
    void leavingKeepsTheShellWaiting_data() { addLeaveRows(); }
    void leavingKeepsTheShellWaiting();
};

void TestProjectDialog::emptyNameIsRefusedAndStaysOpen()
{
    ProjectDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create a new project"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.showCreate();
    QVERIFY(waitShown(dialog));
    pressOk(dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.error(), QStringLiteral("Please enter a name"));
    QCOMPARE(accepted.count(), 0);
}

void TestProjectDialog::nameIsReadAfterAcceptance()
{
    ProjectDialog dialog(nullptr);
    QString read;
    // Read inside the handler, because the name must still be there at the moment accepted
    // arrives.
    connect(&dialog, &QDialog::accepted, this, [&] { read = dialog.name(); });
    dialog.showCreate();
    QVERIFY(waitShown(dialog));
    // Taken as typed, spaces and all.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), QStringLiteral(" Cave <1> "));
    pressOk(dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(read, QStringLiteral(" Cave <1> "));
}

void TestProjectDialog::showCreateClearsNameAndErrorAndFocusesName()
{
    ProjectDialog dialog(nullptr);
    dialog.showCreate();
    QVERIFY(waitShown(dialog));
    pressOk(dialog);
    QVERIFY(!dialog.error().isEmpty());
    // Leaves both an error and a stale text behind, so the second showCreate has both to clear.
    dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Old"));
    leave(dialog, Leave::Cancel);

    dialog.showCreate();
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.error(), QString());
    QCOMPARE(dialog.name(), QString());
    // Focus comes with window activation, which may be later than exposure, so the check is
    // retried.
    QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit*>());
}

void TestProjectDialog::leavingKeepsTheShellWaiting()
{
    QFETCH(Leave, how);
    ProjectDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.showCreate();
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), QStringLiteral("Cave"));
    leave(dialog, how);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
    // Each way out must report exactly one rejection, even with a usable name typed.
    QCOMPARE(rejected.count(), 1);
}

QTEST_MAIN(TestProjectDialog)
#include "tst_projectdialog.moc"
