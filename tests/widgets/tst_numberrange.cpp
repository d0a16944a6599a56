/*
 * Operates NumberRange through its line edit and its four buttons, and checks the value, the
 * currentValueChanged signals and the placeholder, which reads "value / maximum". Typed numbers
 * and button steps stay within the range. setRange pulls the value into the range without a
 * signal, while setValue stores what it is given and signals even if nothing changed. Each spy is
 * created after the setup calls that could signal, so its list holds the emissions under test.
 */
#include "widgets/numberrange.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Walks the layout instead of the child list, so the result follows the order on screen. A layout
// item without a widget gives a null pointer, which qobject_cast passes on as null, and is
// skipped.
QList<QPushButton*> buttons(NumberRange& range)
{
    QList<QPushButton*> found;
    for (int i = 0; i < range.layout()->count(); ++i) {
        if (auto* b = qobject_cast<QPushButton*>(range.layout()->itemAt(i)->widget())) {
            found << b;
        }
    }
    return found;
}

// Turns a spy into the emitted values in order, so that one comparison checks both how often the
// signal came and what it carried.
QList<int> values(const QSignalSpy& spy)
{
    QList<int> result;
    for (const QList<QVariant>& arguments : spy) {
        result << arguments.at(0).toInt();
    }
    return result;
}

} // namespace

class TestNumberRange : public QObject
{
    Q_OBJECT

private slots:
    void startsAtOneOf256()
    {
        NumberRange range(nullptr);
        QCOMPARE(range.objectName(), QString("NumberRange"));
        QCOMPARE(range.value(), 1);
        auto* edit = range.findChild<QLineEdit*>();
        QCOMPARE(edit->placeholderText(), QString("1 / 256"));
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
        QStringList texts;
        for (QPushButton* b : buttons(range)) {
            texts << b->text();
        }
        // The arrows fix the order first, previous, next, last, which buttonsStepAndAlwaysReport
        // uses as indices 0 to 3.
        QCOMPARE(texts, QStringList({QString(QChar(0x21E4)), QString(QChar(0x2190)),
                                     QString(QChar(0x2192)), QString(QChar(0x21E5))}));
    }

    // Typed text then Return, on a shown field that has the focus.
    void typedNumberIsClampedAndReportedOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("emitted");
        QTest::addColumn<int>("value");
        QTest::newRow("above the range") << "999" << QList<int>{64} << 64;
        QTest::newRow("inside") << "12" << QList<int>{12} << 12;
        QTest::newRow("below the range") << "-5" << QList<int>{1} << 1;
        // Zero is treated like text that is no number: 7 stays and nothing is emitted, although -5
        // is clamped to 1.
        QTest::newRow("zero") << "0" << QList<int>{} << 7;
        QTest::newRow("letters") << "abc" << QList<int>{} << 7;
    }

    void typedNumberIsClampedAndReportedOnce()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, emitted);
        QFETCH(int, value);
        NumberRange range(nullptr);
        range.setRange(1, 64);
        // None of the clamped results 64, 12 and 1 equals 7, so a row that expects 7 really shows
        // an entry that was dropped.
        range.setValue(7);
        range.show();
        // A widget has the keyboard focus only while its window is active, so the hasFocus check
        // below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&range));
        auto* edit = range.findChild<QLineEdit*>();
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        QSignalSpy spy(&range, &NumberRange::currentValueChanged);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return also takes the focus away, and a QLineEdit reports the end of editing on both
        // occasions. Handling both would put a second element in this list.
        QCOMPARE(values(spy), emitted);
        QCOMPARE(range.value(), value);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->placeholderText(), QString("%1 / 64").arg(value));
    }

    // Without a shown window there is no focus to lose, yet Return must still report the clamped
    // value once.
    void typedNumberOnAnUnshownField()
    {
        NumberRange range(nullptr);
        range.setRange(1, 64);
        QSignalSpy spy(&range, &NumberRange::currentValueChanged);
        auto* edit = range.findChild<QLineEdit*>();
        QTest::keyClicks(edit, "999");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(values(spy), QList<int>{64});
    }

    void buttonsStepAndAlwaysReport()
    {
        NumberRange range(nullptr);
        range.setRange(1, 10);
        range.setValue(5);
        QSignalSpy spy(&range, &NumberRange::currentValueChanged);
        const QList<QPushButton*> b = buttons(range);
        QTest::mouseClick(b[1], Qt::LeftButton); // previous
        QTest::mouseClick(b[2], Qt::LeftButton); // next
        QTest::mouseClick(b[3], Qt::LeftButton); // last
        QTest::mouseClick(b[2], Qt::LeftButton); // next at the maximum
        QTest::mouseClick(b[0], Qt::LeftButton); // first
        QTest::mouseClick(b[1], Qt::LeftButton); // previous at the minimum
        // Starting at 5 the clicks give 4, 5, 10, 10, 1, 1. The repeated 10 and 1 show that a
        // click at the end of the range still emits.
        QCOMPARE(values(spy), QList<int>({4, 5, 10, 10, 1, 1}));
        QCOMPARE(range.findChild<QLineEdit*>()->placeholderText(), QString("1 / 10"));
    }

    void setValueStoresWithoutClampingAndReportsEvenUnchanged()
    {
        NumberRange range(nullptr);
        range.setRange(1, 10);
        QSignalSpy spy(&range, &NumberRange::currentValueChanged);
        range.setValue(25);
        range.setValue(25);
        QCOMPARE(range.value(), 25);
        QCOMPARE(values(spy), QList<int>({25, 25}));
        // The value may lie above the maximum until setRange is called, and the placeholder shows
        // it as it is.
        QCOMPARE(range.findChild<QLineEdit*>()->placeholderText(), QString("25 / 10"));
    }

    void setRangeClampsSilently_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("above") << 1 << 10 << 10;
        QTest::newRow("inside") << 1 << 64 << 25;
        QTest::newRow("below") << 30 << 64 << 30;
        // With minimum 5 and maximum 3, 25 is first cut to 3 and then raised to 5. Applying the
        // two limits in the other order would end at 3.
        QTest::newRow("empty range, minimum wins") << 5 << 3 << 5;
    }

    void setRangeClampsSilently()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        NumberRange range(nullptr);
        // The rows start from 25: it is above 1 to 10, inside 1 to 64 and below 30 to 64.
        range.setValue(25);
        QSignalSpy spy(&range, &NumberRange::currentValueChanged);
        range.setRange(minimum, maximum);
        QCOMPARE(range.value(), value);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(range.findChild<QLineEdit*>()->placeholderText(),
                 QString("%1 / %2").arg(value).arg(maximum));
    }
};

QTEST_MAIN(TestNumberRange)
#include "tst_numberrange.moc"
