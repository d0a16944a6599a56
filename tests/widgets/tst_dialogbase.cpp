/*
 * Checks the behaviour a DialogBase gives to dialogs derived from it, using Probe, a small
 * subclass whose check can be made to refuse. Pressing OK leads to validate(): on false the dialog
 * stays open with its error, on true it closes after the subclass has sent its own signal. Leaving
 * in another way must not reach validate() at all. Sizes are taken after the window is shown, as
 * the error line is judged by how much it makes the dialog grow.
 */
#include "widgets/dialogbase.h"

#include "widgets/dialogtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>

using namespace DialogTest;

// A frame with one field whose check refuses while `refusal` is set.
class Probe : public DialogBase
{
    Q_OBJECT

public:
    explicit Probe(QWidget* parent)
        : DialogBase(parent)
    {
        setTitle(QStringLiteral("Probe"));
        field = new QLineEdit(this);
        addRow(QStringLiteral("Field"), field);
    }

    bool validate() override
    {
        // Counted before the decision, so refused attempts are included and leavingNeverValidates
        // can tell that no check ran.
        ++validations;
        if (!refusal.isEmpty()) {
            setError(refusal);
            return false;
        }
        // Sends the visibility along as it is during the check, since a receiver asking later
        // could find the dialog closed.
        emit accepted(field->text(), isVisible());
        return true;
    }

    QLineEdit* field = nullptr;
    QString refusal;
    int validations = 0;

signals:
    // Hides the signal of the same name without arguments in QDialog, so the tests write
    // &QDialog::accepted when they mean that one.
    void accepted(const QString& text, bool visible);
};

class TestDialogBase : public QObject
{
    Q_OBJECT

private:
    // Finds the error line by its text colour, as it has no name to search for. The colour is read
    // from the Inactive group, whichever state the window is in. Null if no label matches.
    static QLabel* errorLabel(const Probe& probe)
    {
        for (QLabel* label : probe.findChildren<QLabel*>()) {
            if (label->palette().color(QPalette::Inactive, QPalette::WindowText) ==
                QColor(204, 51, 51))
                return label;
        }
        return nullptr;
    }

private slots:
    void titleFillsWindowAndHeader();
    void titleComesFromParentOnlyWhenThereIsOne();
    void refusedOkKeepsDialogOpenWithInput();
    void emptyErrorHidesLineAndShrinks();
    void errorIsGoneAtNextShowing();
    void leavingNeverValidates_data() { addLeaveRows(); }
    void leavingNeverValidates();
    void enterPressesOk();
    void typedSignalComesFirstWhileVisible();
    void opensCentredOverItsWindow();
};

void TestDialogBase::titleFillsWindowAndHeader()
{
    Probe probe(nullptr);
    QCOMPARE(probe.windowTitle(), QStringLiteral("Probe"));
    int headers = 0;
    // Adds one for each label that carries the title. The row label reads "Field" and does not
    // count, so exactly one header is expected.
    for (QLabel* label : probe.findChildren<QLabel*>())
        headers += label->text() == QStringLiteral("Probe");
    QCOMPARE(headers, 1);
}

void TestDialogBase::titleComesFromParentOnlyWhenThereIsOne()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimlark"));
    // Sets no title of its own, so whatever title it has comes from DialogBase.
    struct Bare : DialogBase
    {
        using DialogBase::DialogBase;
        bool validate() override { return true; }
    };
    QCOMPARE(Bare(&window).windowTitle(), QStringLiteral("Brimlark"));
    QCOMPARE(Bare(nullptr).windowTitle(), QString());
}

void TestDialogBase::refusedOkKeepsDialogOpenWithInput()
{
    Probe probe(nullptr);
    QSignalSpy typed(&probe, &Probe::accepted);
    QSignalSpy finished(&probe, &QDialog::finished);
    probe.open();
    QVERIFY(waitShown(probe));
    const QSize plain = probe.size();
    probe.field->setText(QStringLiteral("typed"));
    probe.refusal = QStringLiteral("Not like that");

    pressOk(probe);
    QVERIFY(probe.isVisible());
    QCOMPARE(probe.error(), QStringLiteral("Not like that"));
    QVERIFY(errorLabel(probe)->isVisible());
    QCOMPARE(probe.field->text(), QStringLiteral("typed"));
    const QSize withError = probe.size();
    QVERIFY(withError.height() > plain.height());
    // Minimum and maximum equal to the current size mean that the dialog is fixed to its contents,
    // also after the error line has made it taller.
    QCOMPARE(probe.minimumSize(), withError);
    QCOMPARE(probe.maximumSize(), withError);

    // A second refusal runs the check again but must not make the dialog grow once more.
    pressOk(probe);
    QCOMPARE(probe.validations, 2);
    QVERIFY(probe.isVisible());
    QCOMPARE(probe.size(), withError);
    QCOMPARE(typed.count(), 0);
    QCOMPARE(finished.count(), 0);
}

void TestDialogBase::emptyErrorHidesLineAndShrinks()
{
    Probe probe(nullptr);
    probe.open();
    QVERIFY(waitShown(probe));
    const QSize plain = probe.size();
    probe.setError(QStringLiteral("Wrong"));
    QVERIFY(probe.size().height() > plain.height());
    probe.setError(QString());
    // isHidden() asks whether the label itself was hidden, which would hold even with the dialog
    // closed. Hiding it has to give back the exact earlier size.
    QVERIFY(errorLabel(probe)->isHidden());
    QCOMPARE(probe.size(), plain);
}

void TestDialogBase::errorIsGoneAtNextShowing()
{
    Probe probe(nullptr);
    probe.open();
    QVERIFY(waitShown(probe));
    const QSize plain = probe.size();
    probe.refusal = QStringLiteral("Wrong");
    pressOk(probe);
    leave(probe, Leave::Cancel);
    QVERIFY(!probe.isVisible());

    // The refusal is still set, but opening runs no check, so the error can be gone only because
    // the new showing cleared it.
    probe.open();
    QVERIFY(waitShown(probe));
    QCOMPARE(probe.error(), QString());
    QVERIFY(errorLabel(probe)->isHidden());
    QCOMPARE(probe.size(), plain);
}

void TestDialogBase::leavingNeverValidates()
{
    QFETCH(Leave, how);
    Probe probe(nullptr);
    QSignalSpy typed(&probe, &Probe::accepted);
    QSignalSpy finished(&probe, &QDialog::finished);
    probe.open();
    QVERIFY(waitShown(probe));
    // Puts the focus where a user would be typing, so that a key used to leave has to get from the
    // field to the dialog.
    probe.field->setFocus();
    leave(probe, how);
    QVERIFY(!probe.isVisible());
    QCOMPARE(probe.validations, 0);
    QCOMPARE(typed.count(), 0);
    // Leaving still finishes the dialog, once and as rejected.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
}

void TestDialogBase::enterPressesOk()
{
    Probe probe(nullptr);
    QSignalSpy typed(&probe, &Probe::accepted);
    probe.open();
    QVERIFY(waitShown(probe));
    probe.field->setFocus();
    QTest::keyClicks(probe.field, QStringLiteral("abc"));
    // Return goes to the field and not to the button, so this also shows that the line edit passes
    // the key on to the dialog.
    QTest::keyClick(probe.field, Qt::Key_Return);
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typed.at(0).at(0).toString(), QStringLiteral("abc"));
    QVERIFY(!probe.isVisible());
    QCOMPARE(probe.result(), int(QDialog::Accepted));
}

void TestDialogBase::typedSignalComesFirstWhileVisible()
{
    Probe probe(nullptr);
    QStringList order;
    connect(&probe, &Probe::accepted, this,
            [&](const QString&, bool visible) { order << (visible ? "typed shown" : "typed"); });
    connect(&probe, &QDialog::accepted, this, [&] { order << "accepted"; });
    connect(&probe, &QDialog::finished, this,
            [&](int result) { order << QStringLiteral("finished %1").arg(result); });
    probe.open();
    QVERIFY(waitShown(probe));
    pressOk(probe);
    // The subclass signal comes from within validate(), before the dialog closes, so its receivers
    // still see it open. The 1 is QDialog::Accepted.
    QCOMPARE(order, QStringList({"typed shown", "accepted", "finished 1"}));
}

void TestDialogBase::opensCentredOverItsWindow()
{
    QMainWindow window;
    window.setGeometry(300, 300, 400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Probe probe(&window);
    probe.open();
    QVERIFY(waitShown(probe));
    // Compares the outer frames, so that title bars count on both sides. QRect::center() rounds to
    // whole pixels, which is why an offset of up to 2 in all is allowed.
    const QPoint offset = probe.frameGeometry().center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("dialog at %1,%2")
                                                           .arg(probe.frameGeometry().x())
                                                           .arg(probe.frameGeometry().y())));
}

QTEST_MAIN(TestDialogBase)
#include "tst_dialogbase.moc"
