/*
 * Exercises a map ToolBar by itself, with no page or map behind it: its defaults, the ranges of
 * its boxes and the signals it sends. The tests build their own bar and reach its parts from
 * outside, the spin boxes by position through spinBoxes() and the layer buttons by text through
 * layerAction(). Signals are mostly watched with QSignalSpy, but a spy needs an existing object,
 * so the construction test counts them through QtCore's global hook, recordSignal() and the
 * counter toolBarSignalsSent.
 */
#include "editors/map/toolbar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using MapEditor::ToolBar;

// QtCore's hook behind the signal dumper: it sees every signal sent, connected or not, so it
// also sees what a constructor sends before anyone could connect.
struct QSignalSpyCallbackSet
{
    using BeginCallback = void (*)(QObject* caller, int signalIndex, void** argv);
    using EndCallback = void (*)(QObject* caller, int signalIndex);
    // QtCore reads these pointers by position, so their order and signatures must match its own
    // struct of this name.
    BeginCallback signalBegin;
    BeginCallback slotBegin;
    EndCallback signalEnd;
    EndCallback slotEnd;
};
// Qt keeps the pointer, not a copy, so the struct must live until another call replaces it; null
// switches the hook off.
void Q_CORE_EXPORT qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbacks);

namespace {

// Signals of the map tool bar's own class sent while recording.
int toolBarSignalsSent = 0;

// The hook numbers signals alone, without slots, and counts inherited ones first. Counting the
// signals of the superclass therefore gives the index of the first signal that a class declares
// itself.
int signalsBefore(const QMetaObject* meta)
{
    int count = 0;
    for (int i = 0; i < meta->methodCount(); ++i) {
        count += meta->method(i).methodType() == QMetaMethod::Signal ? 1 : 0;
    }
    return count;
}

void recordSignal(QObject* caller, int signalIndex, void**)
{
    // Both conditions matter: the first leaves out child widgets such as the spin boxes, the
    // second leaves out signals inherited from QToolBar and its bases.
    if (caller->metaObject() == &ToolBar::staticMetaObject &&
        signalIndex >= signalsBefore(ToolBar::staticMetaObject.superClass())) {
        ++toolBarSignalsSent;
    }
}

// The spin boxes in their order on the bar: width, height, background, transparency, snap.
QList<QSpinBox*> spinBoxes(ToolBar& bar)
{
    return bar.findChildren<QSpinBox*>(QString(), Qt::FindDirectChildrenOnly);
}

// Returns null when no action has exactly this text, so callers have to check the result or be
// sure of the text.
QAction* layerAction(ToolBar& bar, const QString& text)
{
    for (QAction* action : bar.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data runs before its namesake and
// supplies the rows.
class TestToolBar : public QObject
{
    Q_OBJECT

private slots:
    void constructionSendsNothingAndShowsDefaults()
    {
        // The window is the parent of the bar and deletes it at the end of the test.
        QMainWindow window;
        QSignalSpyCallbackSet callbacks{recordSignal, nullptr, nullptr, nullptr};
        toolBarSignalsSent = 0;
        qt_register_signal_spy_callbacks(&callbacks);
        auto* bar = new ToolBar(&window);
        // The hook goes off before the comparison, because a failing QCOMPARE returns at once and
        // would leave Qt with a pointer to a dead local.
        qt_register_signal_spy_callbacks(nullptr);
        QCOMPARE(toolBarSignalsSent, 0);
        // The recorder does see the bar's signals.
        qt_register_signal_spy_callbacks(&callbacks);
        bar->setSnap(3);
        qt_register_signal_spy_callbacks(nullptr);
        QCOMPARE(toolBarSignalsSent, 1);
        // Back to the default, which is checked again further down.
        bar->setSnap(1);
        QCOMPARE(bar->windowTitle(), QStringLiteral("Map"));
        QCOMPARE(bar->objectName(), QStringLiteral("MapToolBar"));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(bar->iconSize(), QSize(24, 24));
        QVERIFY(bar->tilesVisible() && bar->objectsVisible() && bar->spritesVisible());
        QCOMPARE(bar->viewportSize(), QSize(40, 32));
        QCOMPARE(bar->backgroundTileIndex(), -1);
        QCOMPARE(bar->transparencyIndex(), -1);
        QCOMPARE(bar->snap(), 1);
        QVERIFY(bar->mapSizeText().isEmpty());
        const QList<QSpinBox*> boxes = spinBoxes(*bar);
        QCOMPARE(boxes.size(), 5);
        QCOMPARE(boxes.at(2)->text(), QStringLiteral("None"));
        QCOMPARE(boxes.at(3)->text(), QStringLiteral("Off"));
        QCOMPARE(boxes.at(4)->text(), QStringLiteral("Off"));
        QCOMPARE(boxes.at(0)->maximum(), 1000);
        QCOMPARE(boxes.at(2)->maximum(), 1024);
        QCOMPARE(boxes.at(3)->maximum(), 15);
        QCOMPARE(boxes.at(4)->maximum(), 16);
        // Comparing the whole list fixes the number and order of the labels as well as their
        // texts.
        QStringList labels;
        for (QLabel* label : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            labels << label->text();
        }
        QCOMPARE(labels, QStringList({QStringLiteral("Viewport"), QStringLiteral("\u00d7"),
                                      QStringLiteral("Background"), QStringLiteral("Transparency"),
                                      QStringLiteral("Snap"), QString()}));
        QCOMPARE(layerAction(*bar, QStringLiteral("Objects"))->toolTip(),
                 QStringLiteral("Show or hide the object layer"));
    }

    void settingTheViewportSendsWidthThenBoth()
    {
        ToolBar bar(nullptr);
        QSignalSpy spy(&bar, &ToolBar::viewPortChanged);
        bar.setViewportSize(QSize(50, 20));
        QCOMPARE(spy.size(), 2);
        // The width box changes first while the height is still the default 32, so 50x32 goes out
        // before 50x20.
        QCOMPARE(spy.at(0).at(0).toSize(), QSize(50, 32));
        QCOMPARE(spy.at(1).at(0).toSize(), QSize(50, 20));
        spy.clear();
        bar.setViewportSize(QSize(50, 20));
        QCOMPARE(spy.size(), 0);
        spinBoxes(bar).at(1)->setValue(25);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toSize(), QSize(50, 25));
    }

    void clickingObjectsSendsItsNewStateAndSettersStaySilent()
    {
        ToolBar bar(nullptr);
        // A tool bar hides what does not fit behind an extension button, so the bar is made wide
        // enough for the click to reach the real button.
        bar.resize(900, 40);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QAction* objects = layerAction(bar, QStringLiteral("Objects"));
        QVERIFY(objects);
        QSignalSpy spy(&bar, &ToolBar::objectVisibilityChanged);
        QSignalSpy tiles(&bar, &ToolBar::mapVisibilityChanged);
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(objects));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!objects->isChecked());
        QVERIFY(tiles.isEmpty());
        bar.setObjectsVisible(true);
        QVERIFY(objects->isChecked());
        // Still the one signal from the click: the setter changed the action without sending
        // anything.
        QCOMPARE(spy.size(), 1);
        bar.setTilesVisible(false);
        bar.setSpritesVisible(false);
        QVERIFY(!bar.tilesVisible() && !bar.spritesVisible());
        QVERIFY(tiles.isEmpty());
    }

    void settersClampToTheRanges_data()
    {
        // The box column is an index into spinBoxes(); shown is the value expected after clamping.
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("background above 1024") << 2 << 5000 << 1024;
        QTest::newRow("background below -1") << 2 << -7 << -1;
        QTest::newRow("transparency above 15") << 3 << 99 << 15;
        QTest::newRow("snap 0") << 4 << 0 << 1;
        QTest::newRow("snap 40") << 4 << 40 << 16;
        QTest::newRow("viewport width 0") << 0 << 0 << 1;
    }

    void settersClampToTheRanges()
    {
        QFETCH(int, box);
        QFETCH(int, value);
        QFETCH(int, shown);
        ToolBar bar(nullptr);
        QSignalSpy background(&bar, &ToolBar::backgroundTileIndexChanged);
        QSignalSpy transparency(&bar, &ToolBar::transparencyIndexChanged);
        QSignalSpy snap(&bar, &ToolBar::snapToValueChanged);
        switch (box) {
        case 0:
            // Height 32 is the default, so just the width is put to the test.
            bar.setViewportSize(QSize(value, 32));
            QCOMPARE(bar.viewportSize().width(), shown);
            break;
        case 2:
            bar.setBackgroundTileIndex(value);
            QCOMPARE(bar.backgroundTileIndex(), shown);
            // From the default -1, the value -7 clamps to -1 and changes nothing, so no signal may
            // come; 5000 clamps to 1024 and must send that.
            QCOMPARE(background.isEmpty(), shown == -1);
            if (!background.isEmpty()) {
                QCOMPARE(background.last().at(0).toInt(), shown);
            }
            break;
        case 3:
            bar.setTransparencyIndex(value);
            QCOMPARE(bar.transparencyIndex(), shown);
            QCOMPARE(transparency.last().at(0).toInt(), shown);
            break;
        case 4:
            bar.setSnap(value);
            QCOMPARE(bar.snap(), shown);
            // Snap 0 clamps to the default 1 and stays silent, while 40 becomes 16 and is sent.
            QCOMPARE(snap.isEmpty(), shown == 1);
            break;
        }
    }

    void theSnapMinimumShowsOffAndSendsOne()
    {
        ToolBar bar(nullptr);
        QSpinBox* snap = spinBoxes(bar).at(4);
        // Moves off the minimum before the spy exists, so the spy sees just the way back.
        snap->setValue(4);
        QSignalSpy spy(&bar, &ToolBar::snapToValueChanged);
        snap->setValue(snap->minimum());
        QCOMPARE(snap->text(), QStringLiteral("Off"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QSpinBox* background = spinBoxes(bar).at(2);
        background->setValue(3);
        QLineEdit* edit = background->findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("-1"));
        // Typing leaves the text pending in the line edit; interpretText() turns it into the value
        // without needing Enter or a change of focus.
        background->interpretText();
        QCOMPARE(background->value(), -1);
        QCOMPARE(background->text(), QStringLiteral("None"));
    }

    void theSizeLabelShowsTheText()
    {
        ToolBar bar(nullptr);
        bar.setMapSizeText(QStringLiteral("40x33 (2640 bytes)"));
        QCOMPARE(bar.mapSizeText(), QStringLiteral("40x33 (2640 bytes)"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestToolBar)
#include "tst_toolbar.moc"
