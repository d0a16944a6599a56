/*
 * Clicks the buttons of a ScrollBar and checks which signal and which end each one sends, and how
 * the widget shares out its length. Both tests find the buttons by walking the layout items, so
 * layout order carries the meaning: item 2 is the scroll bar and the other four are buttons.
 * Signal spies catch what a click sends, and the recorded end is compared as a number or as a
 * Position.
 */
#include "widgets/scrollbar.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using Brimlark::Position;

class TestScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void buttonsInLayoutOrderGrowAndShrinkBothEnds_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }

    void buttonsInLayoutOrderGrowAndShrinkBothEnds()
    {
        QFETCH(int, orientation);
        ScrollBar bar(Qt::Orientation(orientation), nullptr);
        QCOMPARE(bar.objectName(), QString("ScrollBar"));
        QVERIFY(bar.scrollBar());
        QCOMPARE(bar.scrollBar()->orientation(), Qt::Orientation(orientation));
        QSignalSpy added(&bar, &ScrollBar::add);
        QSignalSpy removed(&bar, &ScrollBar::remove);

        // Record which signal each button of the layout sends, in layout order.
        QStringList sent;
        QLayout* box = bar.layout();
        QCOMPARE(box->count(), 5);
        QCOMPARE(box->itemAt(2)->widget(), bar.scrollBar());
        for (int i = 0; i < box->count(); ++i) {
            auto* button = qobject_cast<QPushButton*>(box->itemAt(i)->widget());
            // The scroll bar at index 2 fails the cast and is passed over, which leaves four
            // buttons to click.
            if (!button) {
                continue;
            }
            QCOMPARE(button->size(), QSize(15, 15));
            QTest::mouseClick(button, Qt::LeftButton);
            // Taking the entry out empties the spy again, so whatever is found after the next
            // click belongs to the next button.
            if (!added.isEmpty()) {
                sent << QString("add %1").arg(added.takeFirst().at(0).value<Position>());
            }
            if (!removed.isEmpty()) {
                sent << QString("remove %1").arg(removed.takeFirst().at(0).value<Position>());
            }
            QCOMPARE(button->text(), sent.last().startsWith("add") ? QString("+") : QString("-"));
        }
        // The outer buttons add and the inner ones remove, with end 0 before the bar and end 1
        // after it.
        QCOMPARE(sent, QStringList({"add 0", "remove 0", "remove 1", "add 1"}));
    }

    void barTakesTheFreeLength()
    {
        ScrollBar bar(Qt::Vertical, nullptr);
        bar.resize(30, 300);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The height is read after the window is exposed, when the layout has run. The sum below
        // gives 300 - 4 - 60 - 4 = 232.
        const QRect inner = bar.scrollBar()->geometry();
        // Margins 2, four buttons of 15 and four gaps of 1.
        QCOMPARE(inner.height(), 300 - 4 - 4 * 15 - 4);
        QList<QPushButton*> buttons;
        for (int i = 0; i < bar.layout()->count(); ++i) {
            if (auto* b = qobject_cast<QPushButton*>(bar.layout()->itemAt(i)->widget())) {
                buttons << b;
            }
        }
        QCOMPARE(buttons.size(), 4);
        QVERIFY(buttons[3]->y() > buttons[2]->y());
        QVERIFY(buttons[2]->y() > inner.bottom());
        for (QPushButton* b : buttons) {
            QCOMPARE(b->size(), QSize(15, 15));
        }
        QSignalSpy added(&bar, &ScrollBar::add);
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).value<Position>(), Brimlark::End);
    }
};

QTEST_MAIN(TestScrollBar)
#include "tst_scrollbar.moc"
