/*
 * Fills ToolPalettes with tools and checks the actions and buttons they get and the
 * actionActivated signals they send. Most tests add tools, attach a spy, then act through
 * setState(), a click or a key, and compare the reports as pairs of tool and checked state. Spies
 * are attached after any setup whose reports should not count. Where buttons are picked by index,
 * the index follows the order in which the tools were added. Keyboard tests use Editor, because
 * shortcuts need an active window with the focus in the right widget.
 */
#include "widgets/flowlayout.h"
#include "widgets/toolpalette.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using Brimlark::ToolButton;
namespace Ui = Brimlark::Ui;

namespace {

// Holds 28 different tools. The layout test depends on that number for its count and its size.
const QList<ToolButton> allTools = {
    Ui::Draw,      Ui::Line,   Ui::Rectangle, Ui::RectangleFill, Ui::Circle,    Ui::Fill,
    Ui::Erase,     Ui::Pick,   Ui::Select,    Ui::Resize,        Ui::Grid,      Ui::ZoomIn,
    Ui::ZoomOut,   Ui::MoveUp, Ui::MoveDown,  Ui::MoveLeft,      Ui::MoveRight, Ui::Cut,
    Ui::Copy,      Ui::Paste,  Ui::Crop,      Ui::Open,          Ui::Save,      Ui::RotateCW,
    Ui::RotateCCW, Ui::Flip,   Ui::Mirror,    Ui::PaintPalette};

using Activation = QPair<int, bool>;

// Keeps the order of the signals, so one list comparison checks the tools, their states, the
// number of reports and their sequence.
QList<Activation> activations(const QSignalSpy& spy)
{
    QList<Activation> result;
    for (const QList<QVariant>& arguments : spy) {
        result << Activation(arguments.at(0).value<ToolButton>(), arguments.at(1).toBool());
    }
    return result;
}

// A shown editor holding a palette of drawing tools and commands and a text field.
struct Editor
{
    Editor()
        : palette(new ToolPalette(4, &widget))
        , field(new QLineEdit(&widget))
    {
        auto* box = new QVBoxLayout(&widget);
        box->addWidget(palette);
        box->addWidget(field);
        // Draw, Grid, Select and ZoomIn must stay in this list: the text field test types their
        // shortcut letters and would prove nothing without them.
        palette->addButtons({Ui::Draw, Ui::RectangleFill, Ui::Select, Ui::Paste, Ui::Grid,
                             Ui::ZoomIn, Ui::Resize, Ui::MoveUp});
        widget.setFocusPolicy(Qt::StrongFocus);
        widget.resize(300, 300);
        widget.show();
    }

    // Must be declared before the two pointers, since members are built in this order and both
    // children take this widget as parent. It also deletes them when the editor goes.
    QWidget widget;
    ToolPalette* palette;
    QLineEdit* field;
};

} // namespace

class TestToolPalette : public QObject
{
    Q_OBJECT

private slots:
    void everyKnownToolHasItsRow_data()
    {
        QTest::addColumn<ToolButton>("tool");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("grouped");
        // The two flags at the end are checkable and then grouped. They are independent: Erase and
        // Grid are checkable outside the group, while Paste is in the group but not checkable.
        const auto row = [](const char* name, ToolButton tool, const char* text,
                            const char* toolTip, bool checkable, bool grouped) {
            QTest::newRow(name) << tool << QString(text) << QString(toolTip) << checkable
                                << grouped;
        };
        // A tool with a shortcut shows it in brackets after the text; one without, such as Cut,
        // has a tool tip equal to its text.
        row("draw", Ui::Draw, "Draw", "Draw [D]", true, true);
        row("line", Ui::Line, "Line", "Line [L]", true, true);
        row("rectangle", Ui::Rectangle, "Rectangle", "Rectangle [R]", true, true);
        row("filled", Ui::RectangleFill, "Filled Rectangle", "Filled Rectangle [Shift+R]", true,
            true);
        row("circle", Ui::Circle, "Circle/Oval", "Circle/Oval [C]", true, true);
        row("fill", Ui::Fill, "Fill", "Fill [F]", true, true);
        row("erase", Ui::Erase, "Erase", "Erase [E]", true, false);
        row("pick", Ui::Pick, "Pick", "Pick [P]", true, true);
        row("select", Ui::Select, "Select", "Select [S]", true, true);
        row("resize", Ui::Resize, "Resize", "Resize [Ctrl+Shift+R]", false, false);
        row("grid", Ui::Grid, "Toggle Grid", "Toggle Grid [G]", true, false);
        row("zoom in", Ui::ZoomIn, "Increase Magnification", "Increase Magnification [=]", false,
            false);
        row("zoom out", Ui::ZoomOut, "Decrease Magnification", "Decrease Magnification [-]", false,
            false);
        row("up", Ui::MoveUp, "Move Up", "Move Up [Shift+Up]", false, false);
        row("down", Ui::MoveDown, "Move Down", "Move Down [Shift+Down]", false, false);
        row("left", Ui::MoveLeft, "Move Left", "Move Left [Shift+Left]", false, false);
        row("right", Ui::MoveRight, "Move Right", "Move Right [Shift+Right]", false, false);
        row("cut", Ui::Cut, "Cut", "Cut", false, false);
        row("copy", Ui::Copy, "Copy", "Copy", false, false);
        row("paste", Ui::Paste, "Paste", "Paste", false, true);
        row("crop", Ui::Crop, "Crop", "Crop", false, false);
        row("open", Ui::Open, "Import Image", "Import Image", false, false);
        row("save", Ui::Save, "Export Image", "Export Image", false, false);
        row("rotate cw", Ui::RotateCW, "Rotate CW", "Rotate CW", false, false);
        row("rotate ccw", Ui::RotateCCW, "Rotate CCW", "Rotate CCW", false, false);
        row("flip", Ui::Flip, "Flip", "Flip", false, false);
        row("mirror", Ui::Mirror, "Mirror", "Mirror", false, false);
        row("palette", Ui::PaintPalette, "Palette", "Palette", false, false);
    }

    void everyKnownToolHasItsRow()
    {
        QFETCH(ToolButton, tool);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(bool, checkable);
        QFETCH(bool, grouped);
        // The palette gets a parent here because its actions are also added to that parent.
        QWidget owner;
        auto* palette = new ToolPalette(8, &owner);
        palette->addButtons({tool});
        QAction* action = palette->action(tool);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->toolTip(), toolTip);
        QCOMPARE(action->isCheckable(), checkable);
        QCOMPARE(action->actionGroup() != nullptr, grouped);
        // With this context a shortcut works while the focus is in the widget holding the action
        // or in one of its children. Together with the parent check below, this makes the keys
        // work across the whole editor.
        QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        QVERIFY(!action->icon().isNull());
        QCOMPARE(action->parent(), palette);
        QVERIFY(owner.actions().contains(action));
        // Just one tool was added, so the first button found is the one for that tool.
        auto* button = palette->findChild<QToolButton*>();
        QCOMPARE(button->defaultAction(), action);
        QCOMPARE(button->iconSize(), QSize(32, 32));
        // The button is 4 pixels larger than its icon each way.
        QCOMPARE(button->size(), QSize(36, 36));
        QVERIFY(button->autoRaise());
    }

    void paletteLaysOutItsButtons()
    {
        ToolPalette palette(8, nullptr);
        auto* layout = qobject_cast<FlowLayout*>(palette.layout());
        QVERIFY(layout);
        // Without margins the size hint below consists of buttons and gaps alone.
        QCOMPARE(layout->contentsMargins(), QMargins());
        QCOMPARE(layout->spacing(), 1);
        palette.addButtons(allTools);
        QCOMPARE(layout->count(), 28);
        // Eight buttons of 36 and seven gaps of 1 make 295 wide. At 8 to a row, 28 buttons need 4
        // rows, so the height is 144 + 3 = 147.
        QCOMPARE(palette.sizeHint(), QSize(8 * 36 + 7, 4 * 36 + 3));
        // Plain Exclusive means a click on the checked tool cannot uncheck it.
        QCOMPARE(palette.action(Ui::Draw)->actionGroup()->exclusionPolicy(),
                 QActionGroup::ExclusionPolicy::Exclusive);
    }

    void unknownAndRepeatedToolsAddNothing()
    {
        ToolPalette palette(8, nullptr);
        // Draw appears twice and the tools after it have no row in the palette's table, so two
        // buttons remain, for Draw and Line.
        palette.addButtons({Ui::Draw, Ui::Line, Ui::Draw, Ui::CircleFill, Ui::_end_toggles,
                            Ui::AnimPlay, Ui::AnimStop, Ui::ExpandToFit, Ui::PlaceAnim,
                            Ui::PlaceSprite, Ui::ShrinkToFit, Ui::ToggleViewport});
        QCOMPARE(palette.findChildren<QToolButton*>().size(), 2);
        QCOMPARE(palette.findChildren<QAction*>().size(), 2);
        QVERIFY(!palette.action(Ui::CircleFill));
        QVERIFY(!palette.action(Ui::AnimPlay));
    }

    // Each setter has to look the tool up and return quietly when it is absent. Even setState(),
    // which otherwise reports, sends nothing.
    void callsForToolsNotAddedDoNothing()
    {
        ToolPalette palette(8, nullptr);
        QSignalSpy spy(&palette, &ToolPalette::actionActivated);
        QMenu menu;
        palette.setState(Ui::Draw);
        palette.setButtonEnabled(Ui::Draw, false);
        palette.setCheckable(Ui::Cut);
        palette.setChecked(Ui::Grid, true);
        palette.setToolTip(Ui::Cut, "x");
        palette.setMenu(Ui::Fill, &menu);
        palette.setButtonVisible(Ui::Fill, false);
        palette.addButtons({});
        QVERIFY(!palette.action(Ui::Cut));
        QCOMPARE(spy.size(), 0);
    }

    void gridStartsCheckedSilently()
    {
        ToolPalette palette(8, nullptr);
        // Attached before the tools are added, so a signal sent while Grid is being checked at the
        // start would be caught.
        QSignalSpy spy(&palette, &ToolPalette::actionActivated);
        palette.addButtons({Ui::Draw, Ui::Grid});
        QVERIFY(palette.action(Ui::Grid)->isChecked());
        QVERIFY(!palette.action(Ui::Draw)->isChecked());
        QCOMPARE(spy.size(), 0);
    }

    void setStateChecksDrawingToolsAndAlwaysReportsOnce()
    {
        ToolPalette palette(8, nullptr);
        palette.addButtons({Ui::Draw, Ui::Select, Ui::Paste, Ui::Grid, Ui::ZoomIn, Ui::Erase});
        QSignalSpy spy(&palette, &ToolPalette::actionActivated);

        palette.setState(Ui::Draw);
        // The tool is already checked, yet the call is reported again. A listener must not take a
        // report as proof of a change.
        palette.setState(Ui::Draw);
        QVERIFY(palette.action(Ui::Draw)->isChecked());
        // Paste shares the group but cannot be checked, so it reports false and Draw stays
        // checked.
        palette.setState(Ui::Paste);
        QVERIFY(!palette.action(Ui::Paste)->isChecked());
        QVERIFY(palette.action(Ui::Draw)->isChecked());
        palette.setState(Ui::Select);
        QVERIFY(palette.action(Ui::Select)->isChecked());
        QVERIFY(!palette.action(Ui::Draw)->isChecked());
        // Grid was checked from the start. setState() leaves it checked and reports true, unlike a
        // click, which toggles it.
        palette.setState(Ui::Grid);
        QVERIFY(palette.action(Ui::Grid)->isChecked());
        palette.setState(Ui::ZoomIn);
        // Erase is checkable but no drawing tool of the group: its state stays.
        palette.setState(Ui::Erase);
        QVERIFY(!palette.action(Ui::Erase)->isChecked());
        // Seven calls give seven reports, with the checked state as it stands after each call.
        QCOMPARE(activations(spy), QList<Activation>({{Ui::Draw, true},
                                                      {Ui::Draw, true},
                                                      {Ui::Paste, false},
                                                      {Ui::Select, true},
                                                      {Ui::Grid, true},
                                                      {Ui::ZoomIn, false},
                                                      {Ui::Erase, false}}));
    }

    void setCheckedAndEnablingReportNothing()
    {
        ToolPalette palette(8, nullptr);
        palette.addButtons({Ui::Draw, Ui::Line, Ui::RotateCW});
        QSignalSpy spy(&palette, &ToolPalette::actionActivated);
        // Checks the action without a report, which is how it differs from setState().
        palette.setChecked(Ui::Line, true);
        QVERIFY(palette.action(Ui::Line)->isChecked());
        palette.setButtonEnabled(Ui::Line, false);
        QVERIFY(!palette.action(Ui::Line)->isEnabled());
        // Index 1 is Line, the second tool added; its button is disabled along with the action.
        QVERIFY(!palette.findChildren<QToolButton*>().at(1)->isEnabled());
        // Line is disabled by now, so this call must not add a report.
        palette.setState(Ui::Line);
        // RotateCW starts as a plain command and becomes checkable afterwards.
        palette.setCheckable(Ui::RotateCW);
        QVERIFY(palette.action(Ui::RotateCW)->isCheckable());
        palette.setToolTip(Ui::RotateCW, "Rotate the brush");
        QCOMPARE(palette.action(Ui::RotateCW)->toolTip(), QString("Rotate the brush"));
        QCOMPARE(spy.size(), 0);
    }

    void clickReportsTheStateAfterTheTrigger()
    {
        ToolPalette palette(8, nullptr);
        palette.addButtons({Ui::Draw, Ui::Line, Ui::Cut, Ui::Grid});
        // Done before the spy is attached, so the report for Draw is not in the list below.
        palette.setState(Ui::Draw);
        QSignalSpy spy(&palette, &ToolPalette::actionActivated);
        const QList<QToolButton*> buttons = palette.findChildren<QToolButton*>();
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        // The second click finds Line checked already. The exclusive group keeps it checked, so
        // true is reported twice.
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        // Grid starts checked, so one click turns it off and reports false.
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QVERIFY(!palette.action(Ui::Draw)->isChecked());
        QCOMPARE(activations(spy),
                 QList<Activation>(
                     {{Ui::Line, true}, {Ui::Line, true}, {Ui::Cut, false}, {Ui::Grid, false}}));
    }

    void shortcutsWorkInsideTheParent()
    {
        Editor editor;
        // Qt matches shortcuts in the active window, so keys sent before this point could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        editor.widget.setFocus();
        QSignalSpy spy(editor.palette, &ToolPalette::actionActivated);
        QTest::keyClick(&editor.widget, Qt::Key_G);
        QTest::keyClick(&editor.widget, Qt::Key_Equal);
        // Shift+R must reach the filled rectangle, and Ctrl+Shift+R below must reach Resize, so
        // the modifiers have to match exactly.
        QTest::keyClick(&editor.widget, Qt::Key_R, Qt::ShiftModifier);
        QTest::keyClick(&editor.widget, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&editor.widget, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(activations(spy), QList<Activation>({{Ui::Grid, false},
                                                      {Ui::ZoomIn, false},
                                                      {Ui::RectangleFill, true},
                                                      {Ui::MoveUp, false},
                                                      {Ui::Resize, false}}));
    }

    void disabledToolIgnoresStateAndKey()
    {
        Editor editor;
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        editor.widget.setFocus();
        editor.palette->setButtonEnabled(Ui::Draw, false);
        QSignalSpy spy(editor.palette, &ToolPalette::actionActivated);
        editor.palette->setState(Ui::Draw);
        QTest::keyClick(&editor.widget, Qt::Key_D);
        QCOMPARE(spy.size(), 0);
        QVERIFY(!editor.palette->action(Ui::Draw)->isChecked());
        // The same key works once the tool is enabled again, which shows that the silence above
        // came from the disabling and not from a key that went astray.
        editor.palette->setButtonEnabled(Ui::Draw, true);
        QTest::keyClick(&editor.widget, Qt::Key_D);
        QCOMPARE(activations(spy), QList<Activation>({{Ui::Draw, true}}));
    }

    void textFieldInsideTakesLettersAsText()
    {
        Editor editor;
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        // A focused line edit claims printable keys before shortcuts are tried, so d, g, s and =
        // arrive as text although all four are shortcuts in this palette.
        editor.field->setFocus();
        QSignalSpy spy(editor.palette, &ToolPalette::actionActivated);
        QTest::keyClicks(editor.field, "dgs=");
        QCOMPARE(editor.field->text(), QString("dgs="));
        QCOMPARE(spy.size(), 0);
    }

    void menuWidensTheButton()
    {
        ToolPalette palette(8, nullptr);
        palette.addButtons({Ui::Draw, Ui::Fill});
        QMenu menu;
        palette.setMenu(Ui::Fill, &menu);
        auto* button = palette.findChildren<QToolButton*>().at(1);
        QCOMPARE(button->menu(), &menu);
        // The arrow is a separate part of the button, so the main part can still trigger the tool.
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        // The menu adds 12 pixels of width to the usual 36 and leaves the height alone.
        QCOMPARE(button->size(), QSize(48, 36));
    }

    void hiddenButtonLeavesNoGap()
    {
        ToolPalette palette(4, nullptr);
        palette.addButtons({Ui::Draw, Ui::Line, Ui::Rectangle});
        // Wide enough for four columns, 4 * 36 + 3 = 147, so the three buttons stand in one row at
        // x 0, 37 and 74.
        palette.resize(147, 36);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        palette.setButtonVisible(Ui::Line, false);
        QVERIFY(!palette.action(Ui::Line)->isVisible());
        const QList<QToolButton*> buttons = palette.findChildren<QToolButton*>();
        QVERIFY(buttons[1]->isHidden());
        // The layout moves the buttons when events are processed, so the check repeats until it
        // holds. With Line hidden, Rectangle takes the second place: 36 + 1 = 37.
        QTRY_COMPARE(buttons[2]->x() - buttons[0]->x(), 37);
        palette.setButtonVisible(Ui::Line, true);
        QVERIFY(palette.action(Ui::Line)->isVisible());
        // Two buttons and two gaps lie before Rectangle again: 2 * 37 = 74.
        QTRY_COMPARE(buttons[2]->x() - buttons[0]->x(), 74);
    }
};

QTEST_MAIN(TestToolPalette)
#include "tst_toolpalette.moc"
