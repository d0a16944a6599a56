/*
 * Drives the animation toolbar through its actions and reads the results back from the label text
 * and a spy on buttonClicked. That signal carries the action as its first argument and the checked
 * state as its second. Tests with a matching _data function run once per row and build a fresh bar
 * each time, so no frame number or check state carries over. Triggering an action needs no window,
 * so just the last test shows the bar and clicks a real button.
 */
#include "editors/pixel/animationcontrolwidget.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Action = AnimationControlWidget::Action;

class TestAnimationControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void buildsElevenButtonsInOrder()
    {
        AnimationControlWidget bar(nullptr);
        const QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 11);
        const QStringList texts = {
            "Goto first frame", "Previous frame",  "Play",        "Pause playback",       "Stop",
            "Next frame",       "Goto last frame", "Add a frame", "Delete current frame", "Loop",
            "Ping pong"};
        for (int i = 0; i < 11; ++i) {
            // The enum values 0 to 10 serve as the index into both the texts and the tool buttons,
            // so an action inserted in the middle shifts everything after it here and in the tests
            // that pick a button by position.
            QAction* action = bar.action(Action(i));
            QVERIFY(action);
            QCOMPARE(action->text(), texts.at(i));
            QCOMPARE(action->toolTip(), texts.at(i));
            QCOMPARE(buttons.at(i)->defaultAction(), action);
            QCOMPARE(buttons.at(i)->size(), QSize(34, 34));
        }
        QVERIFY(bar.action(AnimationControlWidget::Pause)->isCheckable());
        QVERIFY(bar.action(AnimationControlWidget::Loop)->isChecked());
        QVERIFY(!bar.action(AnimationControlWidget::PingPong)->isEnabled());
        QVERIFY(!bar.action(AnimationControlWidget::Play)->isCheckable());
        QCOMPARE(bar.labelText(), QString("Frame 1 of 1"));
    }

    void setFrameClamps_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        // The frame is held between 1 and the count, so 5 of 3 becomes 3 and -2 becomes 1. With a
        // count of 0 the upper limit wins over the lower one, which gives frame 0.
        QTest::newRow("past the end") << 5 << 3 << "Frame 3 of 3";
        QTest::newRow("negative") << -2 << 3 << "Frame 1 of 3";
        QTest::newRow("no frames") << 1 << 0 << "Frame 0 of 0";
        QTest::newRow("inside") << 2 << 4 << "Frame 2 of 4";
    }

    void setFrameClamps()
    {
        QFETCH(int, frame);
        QFETCH(int, count);
        QFETCH(QString, label);
        AnimationControlWidget bar(nullptr);
        bar.setFrame(frame, count);
        QCOMPARE(bar.labelText(), label);
    }

    void navigationMovesTheLabelFromItsOwnNumbers_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("label");
        // The column is declared as int, and a row value of another type would not match it, so
        // the enum is cast here and cast back in the test.
        QTest::newRow("previous at first")
            << 1 << 4 << int(Action::PreviousFrame) << "Frame 1 of 4";
        QTest::newRow("next at last") << 4 << 4 << int(Action::NextFrame) << "Frame 4 of 4";
        QTest::newRow("next") << 2 << 4 << int(Action::NextFrame) << "Frame 3 of 4";
        QTest::newRow("first") << 3 << 4 << int(Action::GotoFirst) << "Frame 1 of 4";
        QTest::newRow("last") << 1 << 4 << int(Action::GotoLast) << "Frame 4 of 4";
        QTest::newRow("play keeps") << 2 << 4 << int(Action::Play) << "Frame 2 of 4";
    }

    void navigationMovesTheLabelFromItsOwnNumbers()
    {
        QFETCH(int, frame);
        QFETCH(int, count);
        QFETCH(int, action);
        QFETCH(QString, label);
        AnimationControlWidget bar(nullptr);
        bar.setFrame(frame, count);
        QSignalSpy clicked(&bar, &AnimationControlWidget::buttonClicked);
        // Nothing answers the signal with setFrame, so the bar has to move the label by itself:
        // frame 2 of 4 and NextFrame give "Frame 3 of 4".
        bar.action(Action(action))->trigger();
        QCOMPARE(bar.labelText(), label);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<Action>(), Action(action));
    }

    void nextBeforeAnySetFrameShowsFrameZeroOfZero()
    {
        AnimationControlWidget bar(nullptr);
        // A new bar shows "Frame 1 of 1" although its stored frame and count are both 0. The first
        // step works from the stored numbers, so the label drops to zero.
        QCOMPARE(bar.frame(), 0);
        QCOMPARE(bar.count(), 0);
        bar.action(AnimationControlWidget::NextFrame)->trigger();
        QCOMPARE(bar.labelText(), QString("Frame 0 of 0"));
    }

    void playReleasesPauseAndReportsOnlyPlay()
    {
        AnimationControlWidget bar(nullptr);
        QSignalSpy clicked(&bar, &AnimationControlWidget::buttonClicked);
        bar.action(AnimationControlWidget::Pause)->trigger();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(1).toBool(), true);
        // Cleared so that the count below covers Play alone. If releasing Pause were reported as
        // well, the spy would hold two signals.
        clicked.clear();
        bar.action(AnimationControlWidget::Play)->trigger();
        QVERIFY(!bar.action(AnimationControlWidget::Pause)->isChecked());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<Action>(), AnimationControlWidget::Play);
        QCOMPARE(clicked.at(0).at(1).toBool(), false);
    }

    void loopStaysCheckedWhenClickedAgain()
    {
        AnimationControlWidget bar(nullptr);
        bar.resize(500, 80);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy clicked(&bar, &AnimationControlWidget::buttonClicked);
        // Position 9 is Loop in the button order checked by the first test.
        QToolButton* loop = bar.findChildren<QToolButton*>().at(9);
        QTest::mouseClick(loop, Qt::LeftButton);
        // Loop starts checked, and a plain checkable action would switch off on this click. It has
        // to stay on, and the signal still goes out with true.
        QVERIFY(bar.action(AnimationControlWidget::Loop)->isChecked());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<Action>(), AnimationControlWidget::Loop);
        QCOMPARE(clicked.at(0).at(1).toBool(), true);
    }
};

QTEST_MAIN(TestAnimationControlWidget)
#include "tst_animationcontrolwidget.moc"
