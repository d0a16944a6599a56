/*
 * Tests the map editor's column of tool buttons: its layout, its texts and keys, and the
 * actionActivated signals it sends. Tests that press keys or click build an Editor, which shows a
 * window and puts the focus in a widget beside the palette; the others build a bare palette. A
 * QSignalSpy records the signals and activations() turns them into pairs of id and checked state,
 * so a test compares the whole sequence and also notices a signal that should not have been sent.
 */
#include "editors/map/maptoolpalette.h"
#include "widgets/themediconengine.h"

#include <QAction>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Brimlark::ToolButton;
using MapEditor::MapToolPalette;
namespace Ui = Brimlark::Ui;

namespace {

using Activation = QPair<int, bool>;

QList<Activation> activations(const QSignalSpy& spy)
{
    QList<Activation> result;
    for (const QList<QVariant>& arguments : spy) {
        result << Activation(arguments.at(0).value<ToolButton>(), arguments.at(1).toBool());
    }
    return result;
}

// A shown editor: a focusable canvas stand-in beside the palette, which is built with the
// editor as its parent, as the map page builds it.
struct Editor
{
    Editor()
        : palette(new MapToolPalette(&widget))
        , canvas(new QWidget(&widget))
    {
        // The spy stores the signal's argument by its registered type, so the type is registered
        // before a test creates its spy.
        qRegisterMetaType<ToolButton>("Brimlark::ToolButton");
        canvas->setFocusPolicy(Qt::StrongFocus);
        canvas->setGeometry(40, 0, 300, 300);
        widget.resize(400, 800);
        widget.show();
        // The focus is given only once the window is on screen. Otherwise the canvas stays without
        // it, and a test that asserts hasFocus() stops there.
        if (QTest::qWaitForWindowExposed(&widget)) {
            canvas->setFocus();
        }
    }

    // Declared first and so built first, since the other two take its address as their parent. It
    // owns them and deletes them.
    QWidget widget;
    MapToolPalette* palette;
    QWidget* canvas;
};

// The image of an icon, to compare icons by what they draw.
QImage iconImage(const QIcon& icon)
{
    // QIcon has no comparison of its own, so icons are drawn at one fixed size and compared as
    // pixels.
    return icon.pixmap(QSize(32, 32)).toImage();
}

} // namespace

class TestMapToolPalette : public QObject
{
    Q_OBJECT

private slots:
    void buttonsFormOneColumnInOrder()
    {
        MapToolPalette palette;
        const QList<ToolButton> expected = {
            Ui::Draw,        Ui::Select,         Ui::Pick,      Ui::PlaceAnim,    Ui::PlaceSprite,
            Ui::RotateCW,    Ui::Flip,           Ui::Mirror,    Ui::Grid,         Ui::MoveUp,
            Ui::MoveDown,    Ui::MoveLeft,       Ui::MoveRight, Ui::ZoomOut,      Ui::ZoomIn,
            Ui::ExpandToFit, Ui::ToggleViewport, Ui::AnimPlay,  Ui::PaintPalette, Ui::Resize,
            Ui::Save};
        QCOMPARE(palette.buttonIds(), expected);
        auto* grid = qobject_cast<QGridLayout*>(palette.layout());
        QVERIFY(grid);
        // The same number as the expected ids. The loop then finds a button in column 0 of each
        // row from 0 to 20, which leaves no item for a second column.
        QCOMPARE(grid->count(), 21);
        QCOMPARE(grid->spacing(), 2);
        for (int row = 0; row < expected.size(); ++row) {
            QCOMPARE(grid->itemAtPosition(row, 0)->widget(), palette.button(expected.at(row)));
            QToolButton* button = palette.button(expected.at(row));
            QCOMPARE(button->size(), QSize(32, 32));
            QCOMPARE(button->iconSize(), QSize(32, 32));
            QVERIFY(button->autoRaise());
            QVERIFY(!palette.action(expected.at(row))->isChecked());
        }
        // These ids exist but have no button here, so action() returns null for them and a caller
        // has to allow for that.
        QVERIFY(!palette.action(Ui::AnimStop));
        QVERIFY(!palette.action(Ui::ShrinkToFit));
        QVERIFY(!palette.action(Ui::Cut));
    }

    void textsTooltipsAndKeys_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("checkable");
        // A tooltip that names a key ends with it in brackets, as "Draw [D]" does. Modes and
        // toggles are checkable, single commands such as Up or Resize are not.
        QTest::newRow("draw") << int(Ui::Draw) << "Draw [D]" << true;
        QTest::newRow("place animations") << int(Ui::PlaceAnim) << "Place animations" << true;
        QTest::newRow("rotated") << int(Ui::RotateCW) << "Rotated [Ctrl+R]" << true;
        QTest::newRow("flipped") << int(Ui::Flip) << "Flipped [Shift+F]" << true;
        QTest::newRow("grid") << int(Ui::Grid) << "Toggle Grid [G]" << true;
        QTest::newRow("up") << int(Ui::MoveUp) << "Up [Up]" << false;
        QTest::newRow("zoom out") << int(Ui::ZoomOut) << "Zoom Out [-]" << false;
        QTest::newRow("zoom in") << int(Ui::ZoomIn) << "Zoom In [=]" << false;
        QTest::newRow("fit") << int(Ui::ExpandToFit) << "Fit to window" << false;
        QTest::newRow("viewport") << int(Ui::ToggleViewport) << "Toggle viewport" << true;
        QTest::newRow("play") << int(Ui::AnimPlay) << "Play Animations" << true;
        QTest::newRow("palette") << int(Ui::PaintPalette) << "Reset all palette offsets" << false;
        QTest::newRow("resize") << int(Ui::Resize) << "Resize [Ctrl+Shift+R]" << false;
        QTest::newRow("export") << int(Ui::Save) << "Export Map Data" << false;
    }

    void textsTooltipsAndKeys()
    {
        QFETCH(int, id);
        QFETCH(QString, toolTip);
        QFETCH(bool, checkable);
        MapToolPalette palette;
        QAction* action = palette.action(ToolButton(id));
        QVERIFY(action);
        QCOMPARE(action->toolTip(), toolTip);
        QCOMPARE(action->isCheckable(), checkable);
        QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        QVERIFY(!action->icon().isNull());
    }

    // The canvas is a sibling of the palette, not its child. Its keys reach the actions only if
    // these are attached to a widget above both, so the parent passed to the palette matters here.
    void toolKeysWorkWithFocusInTheCanvas()
    {
        Editor editor;
        QVERIFY(editor.canvas->hasFocus());
        QSignalSpy spy(editor.palette, &MapToolPalette::actionActivated);
        QTest::keyClick(editor.canvas, Qt::Key_S);
        QTest::keyClick(editor.canvas, Qt::Key_P);
        QTest::keyClick(editor.canvas, Qt::Key_D);
        // A second D does not switch Draw off: it stays checked and sends true again, so four
        // presses give four signals.
        QTest::keyClick(editor.canvas, Qt::Key_D);
        QCOMPARE(activations(spy),
                 QList<Activation>(
                     {{Ui::Select, true}, {Ui::Pick, true}, {Ui::Draw, true}, {Ui::Draw, true}}));
        QVERIFY(editor.palette->action(Ui::Draw)->isChecked());
        QVERIFY(!editor.palette->action(Ui::Pick)->isChecked());
    }

    void bothEqualsAndPlusZoomIn()
    {
        Editor editor;
        QSignalSpy spy(editor.palette, &MapToolPalette::actionActivated);
        QTest::keyClick(editor.canvas, Qt::Key_Equal);
        QTest::keyClick(editor.canvas, Qt::Key_Plus);
        QTest::keyClick(editor.canvas, Qt::Key_Up);
        // Shift+Up matches no shortcut, so four presses give three signals. These commands are not
        // checkable and carry false.
        QTest::keyClick(editor.canvas, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(
            activations(spy),
            QList<Activation>({{Ui::ZoomIn, false}, {Ui::ZoomIn, false}, {Ui::MoveUp, false}}));
    }

    void keysOutsideTheEditorDoNothing()
    {
        Editor editor;
        QWidget elsewhere;
        elsewhere.setFocusPolicy(Qt::StrongFocus);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        elsewhere.activateWindow();
        elsewhere.setFocus();
        QSignalSpy spy(editor.palette, &MapToolPalette::actionActivated);
        QTest::keyClick(&elsewhere, Qt::Key_S);
        QVERIFY(spy.isEmpty());
    }

    // setMode() only moves the check mark between tools that exclude each other. It stays silent,
    // so a receiver of actionActivated can call it without starting a loop.
    void setModeChecksToolsOnlyAndSendsNothing()
    {
        MapToolPalette palette;
        QSignalSpy spy(&palette, &MapToolPalette::actionActivated);
        palette.setMode(Ui::Select);
        QVERIFY(palette.action(Ui::Select)->isChecked());
        palette.setMode(Ui::PlaceSprite);
        QVERIFY(palette.action(Ui::PlaceSprite)->isChecked());
        QVERIFY(!palette.action(Ui::Select)->isChecked());
        // Grid is checkable but is a toggle and no mode, so setMode() does not check it.
        palette.setMode(Ui::Grid);
        QVERIFY(!palette.action(Ui::Grid)->isChecked());
        palette.setMode(Ui::Cut);
        palette.setShowGridChecked(true);
        QVERIFY(palette.action(Ui::Grid)->isChecked());
        QVERIFY(spy.isEmpty());
    }

    // setActionChecked() signals even when the state stays the same. Seven calls give four
    // signals: Grid twice, Mirror although it was already off, and Flip. ZoomIn is not checkable
    // and Cut has no action, so the three calls for them send nothing.
    void setActionCheckedAlwaysEchoes()
    {
        MapToolPalette palette;
        QSignalSpy spy(&palette, &MapToolPalette::actionActivated);
        palette.setActionChecked(Ui::Grid, true);
        palette.setActionChecked(Ui::Grid, true);
        palette.setActionChecked(Ui::Mirror, false);
        palette.setActionChecked(Ui::ZoomIn, true);
        palette.setActionChecked(Ui::Cut, true);
        palette.toggleAction(Ui::ZoomIn);
        palette.toggleAction(Ui::Flip);
        QCOMPARE(activations(spy),
                 QList<Activation>(
                     {{Ui::Grid, true}, {Ui::Grid, true}, {Ui::Mirror, false}, {Ui::Flip, true}}));
        QVERIFY(palette.action(Ui::Grid)->isChecked());
        QVERIFY(palette.action(Ui::Flip)->isChecked());
    }

    void disabledToolsIgnoreTheirKeys()
    {
        Editor editor;
        // The key triggers the action without going through the button, so disabling has to cover
        // both.
        editor.palette->setToolEnabled(Ui::Select, false);
        QVERIFY(!editor.palette->button(Ui::Select)->isEnabled());
        QSignalSpy spy(editor.palette, &MapToolPalette::actionActivated);
        QTest::keyClick(editor.canvas, Qt::Key_S);
        QVERIFY(spy.isEmpty());
        editor.palette->setToolEnabled(Ui::Cut, false);
    }

    void thePlayIconSwapsWithItsState()
    {
        Editor editor;
        QAction* play = editor.palette->action(Ui::AnimPlay);
        const QImage playImage = iconImage(themedIcon(QStringLiteral(":/AnimPlay")));
        const QImage stopImage = iconImage(themedIcon(QStringLiteral(":/AnimStop")));
        // If both icons drew the same image, the comparisons below could not tell the two states
        // apart.
        QVERIFY(playImage != stopImage);
        QCOMPARE(iconImage(play->icon()), playImage);
        QTest::mouseClick(editor.palette->button(Ui::AnimPlay), Qt::LeftButton);
        QVERIFY(play->isChecked());
        QCOMPARE(iconImage(play->icon()), stopImage);
        // The icon follows the checked state and not the click, so a change made from code
        // restores it too.
        editor.palette->setActionChecked(Ui::AnimPlay, false);
        QCOMPARE(iconImage(play->icon()), playImage);
    }
};

QTEST_MAIN(TestMapToolPalette)
#include "tst_maptoolpalette.moc"
