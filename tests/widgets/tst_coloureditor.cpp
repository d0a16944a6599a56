/*
 * Drives a shown ColourEditor through its public calls and child widgets, and checks the colours
 * it reports and the signals it sends. Each test builds its own Fixture, so no editor state passes
 * between tests. Two colours matter: the loaded one, set by setColour, and the edited one, moved
 * by the sliders, showColour, darken and lighten. A click on ✓ sends colourChanged and makes the
 * edited colour the loaded one; ⨉ returns to the loaded one. Slider levels 0 to 7 stand for
 * channel values 0, 37, 73, 110, 146, 183, 219 and 255.
 */
#include "widgets/channelslider.h"
#include "widgets/coloureditor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The editor of one palette entry: load, edit, darker and lighter steps, ✓ and ⨉.
class TestColourEditor : public QObject
{
    Q_OBJECT

private:
    // Reaches the children by object name. findChild gives null for a name it does not find, so
    // renaming a widget in the editor breaks these helpers at run time, not at compile time.
    struct Fixture
    {
        Fixture()
        {
            editor.resize(300, 110);
            editor.show();
            // The mouse clicks aim at positions inside the children, so the window has to be
            // exposed and laid out first.
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
        }

        // Takes the bare channel name: "red" finds the child "redSlider".
        ChannelSlider* slider(const char* name) const
        {
            return editor.findChild<ChannelSlider*>(QString::fromLatin1(name) + "Slider");
        }
        QPushButton* ok() const { return editor.findChild<QPushButton*>("okButton"); }
        QPushButton* cancel() const { return editor.findChild<QPushButton*>("cancelButton"); }
        QCheckBox* priority() const { return editor.findChild<QCheckBox*>("priorityBox"); }
        QList<int> levels() const
        {
            return {slider("red")->value(), slider("green")->value(), slider("blue")->value()};
        }

        ColourEditor editor;
    };

private slots:
    void startsIdle();
    void loadShowsColourAndDisablesOk();
    void sliderThereAndBackDisablesOkAgain();
    void priorityToggleEnablesOk();
    void transparentLoadStaysEditedAfterSliderThereAndBack();
    void stepPutsLevelColourInNewSwatch_data();
    void stepPutsLevelColourInNewSwatch();
    void stepAtTheEndChangesNothing_data();
    void stepAtTheEndChangesNothing();
    void okEmitsLevelColourOpaque();
    void okMakesConfirmedColourTheLoad();
    void cancelRevertsToLoad();
    void swatchesShowBlackForTransparentEntry();
};

void TestColourEditor::startsIdle()
{
    Fixture f;
    QVERIFY(!f.ok()->isEnabled());
    QVERIFY(!f.priority()->isEnabled());
    QCOMPARE(f.ok()->text(), QString(QChar(0x2713)));
    QCOMPARE(f.cancel()->text(), QString(QChar(0x2a09)));
    QCOMPARE(f.ok()->size(), QSize(32, 32));
    QCOMPARE(f.priority()->text(), QStringLiteral("Priority"));
    // Before any load, the editor counts the window background as its loaded colour.
    QCOMPARE(f.editor.loadedColour(), f.editor.palette().color(QPalette::Window));
}

void TestColourEditor::loadShowsColourAndDisablesOk()
{
    Fixture f;
    // The spy is in place before the load, to show that setColour itself sends nothing.
    QSignalSpy spy(&f.editor, &ColourEditor::colourChanged);
    f.editor.setColour(QColor(146, 0, 219), true);
    QCOMPARE(f.levels(), (QList<int>{4, 0, 6}));
    QCOMPARE(f.editor.loadedColour(), QColor(146, 0, 219));
    QCOMPARE(f.editor.editedColour(), QColor(146, 0, 219));
    QVERIFY(f.priority()->isChecked());
    QVERIFY(f.priority()->isEnabled());
    QVERIFY(!f.ok()->isEnabled());
    QCOMPARE(spy.count(), 0);
}

void TestColourEditor::sliderThereAndBackDisablesOkAgain()
{
    Fixture f;
    f.editor.setColour(QColor(37, 73, 0), false);
    // ✓ depends on a comparison with the load, not on whether a slider was touched: blue going 0,
    // 1, 0 enables the button and then disables it again.
    f.slider("blue")->setValue(1);
    QVERIFY(f.ok()->isEnabled());
    QCOMPARE(f.editor.editedColour(), QColor(37, 73, 37));
    f.slider("blue")->setValue(0);
    QVERIFY(!f.ok()->isEnabled());
}

void TestColourEditor::priorityToggleEnablesOk()
{
    Fixture f;
    f.editor.setColour(QColor(37, 73, 0), false);
    // A QCheckBox reacts on its box and label, not on its whole width, so the click goes 5 pixels
    // from the left edge rather than to the centre.
    QTest::mouseClick(f.priority(), Qt::LeftButton, {}, QPoint(5, f.priority()->height() / 2));
    QVERIFY(f.priority()->isChecked());
    QVERIFY(f.ok()->isEnabled());
    QTest::mouseClick(f.priority(), Qt::LeftButton, {}, QPoint(5, f.priority()->height() / 2));
    QVERIFY(!f.ok()->isEnabled());
}

void TestColourEditor::transparentLoadStaysEditedAfterSliderThereAndBack()
{
    Fixture f;
    // Alpha 0 makes this a transparent entry. The load alone leaves ✓ disabled.
    f.editor.setColour(QColor(37, 73, 0, 0), false);
    QVERIFY(!f.ok()->isEnabled());
    f.slider("red")->setValue(2);
    f.slider("red")->setValue(1);
    // Red is back at level 1, but the edited colour is now opaque. QColor compares alpha too, so
    // it still differs from the load and ✓ stays enabled.
    QCOMPARE(f.editor.editedColour(), QColor(37, 73, 0));
    QVERIFY(f.ok()->isEnabled());
}

void TestColourEditor::stepPutsLevelColourInNewSwatch_data()
{
    QTest::addColumn<bool>("lighter");
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::newRow("darken grey 6") << false << QColor(219, 219, 219) << QColor(183, 183, 183);
    QTest::newRow("darken red") << false << QColor(255, 0, 0) << QColor(219, 0, 0);
    // Levels 4, 0, 6 become 3, 0, 5: each channel goes down one level, and a channel at 0 stays
    // there.
    QTest::newRow("darken purple") << false << QColor(146, 0, 219) << QColor(110, 0, 183);
    QTest::newRow("darken white") << false << QColor(255, 255, 255) << QColor(219, 219, 219);
    // Levels 1, 2, 0 become 1, 3, 0. Just green rises here, so lightening is not one level up on
    // every channel.
    QTest::newRow("lighten green") << true << QColor(37, 73, 0) << QColor(37, 110, 0);
}

void TestColourEditor::stepPutsLevelColourInNewSwatch()
{
    QFETCH(bool, lighter);
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    Fixture f;
    f.editor.setColour(from, false);
    lighter ? f.editor.lighten() : f.editor.darken();
    QCOMPARE(f.editor.editedColour(), to);
    // A step moves the edited colour alone; the load stays as the reference for ✓ and ⨉.
    QCOMPARE(f.editor.loadedColour(), from);
    QCOMPARE(f.levels(), (QList<int>{RgbEditor::toLevel(to.red()), RgbEditor::toLevel(to.green()),
                                     RgbEditor::toLevel(to.blue())}));
    QVERIFY(f.ok()->isEnabled());

    QSignalSpy spy(&f.editor, &ColourEditor::colourChanged);
    QTest::mouseClick(f.ok(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), to);
}

void TestColourEditor::stepAtTheEndChangesNothing_data()
{
    QTest::addColumn<bool>("lighter");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("darken black") << false << QColor(0, 0, 0);
    QTest::newRow("lighten white") << true << QColor(255, 255, 255);
}

void TestColourEditor::stepAtTheEndChangesNothing()
{
    QFETCH(bool, lighter);
    QFETCH(QColor, colour);
    Fixture f;
    f.editor.setColour(colour, false);
    // The inner RgbEditor is watched as well, so a step that changes nothing has to be silent
    // inside the editor too. Both spies are attached after the load, so that they count the step
    // alone.
    auto* rgb = f.editor.findChild<RgbEditor*>();
    QSignalSpy rgbSpy(rgb, &RgbEditor::colourChanged);
    QSignalSpy spy(&f.editor, &ColourEditor::colourChanged);
    lighter ? f.editor.lighten() : f.editor.darken();
    QCOMPARE(rgbSpy.count(), 0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.editor.editedColour(), colour);
    QVERIFY(!f.ok()->isEnabled());
}

void TestColourEditor::okEmitsLevelColourOpaque()
{
    Fixture f;
    // A colour off the level grid, as a caller may show it: what is handed on carries the
    // levels the sliders show.
    f.editor.setColour(QColor(0, 0, 0), false);
    // showColour changes the edited colour but not the load, hence ✓ is enabled. Channels go down
    // to a level: 250 becomes level 6 (219) although 255 is nearer.
    f.editor.showColour(QColor(40, 200, 250, 128));
    QCOMPARE(f.levels(), (QList<int>{1, 5, 6}));
    QVERIFY(f.ok()->isEnabled());
    QSignalSpy spy(&f.editor, &ColourEditor::colourChanged);
    QTest::mouseClick(f.ok(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Alpha 128 is not handed on: the emitted colour is opaque, with 40, 200 and 250 replaced by
    // the values of levels 1, 5 and 6.
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(37, 183, 219, 255));
    QCOMPARE(spy.at(0).at(1).toBool(), false);
}

void TestColourEditor::okMakesConfirmedColourTheLoad()
{
    Fixture f;
    f.editor.setColour(QColor(37, 73, 0), false);
    // Red goes from level 1 to 7 and the priority from false to true, so both arguments of the
    // signal differ from the load.
    f.slider("red")->setValue(7);
    QTest::mouseClick(f.priority(), Qt::LeftButton, {}, QPoint(5, f.priority()->height() / 2));
    QSignalSpy spy(&f.editor, &ColourEditor::colourChanged);
    QTest::mouseClick(f.ok(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(255, 73, 0));
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(f.editor.loadedColour(), QColor(255, 73, 0));
    QVERIFY(f.editor.loadedPriority());
    // The button keeps its state after the click.
    QVERIFY(f.ok()->isEnabled());

    // ⨉ now shows what the palette holds after the confirm: the new colour and priority.
    QSignalSpy cancelSpy(&f.editor, &ColourEditor::cancelled);
    QTest::mouseClick(f.cancel(), Qt::LeftButton);
    QCOMPARE(cancelSpy.count(), 1);
    QCOMPARE(f.editor.editedColour(), QColor(255, 73, 0));
    QVERIFY(f.priority()->isChecked());
    QVERIFY(!f.ok()->isEnabled());
}

void TestColourEditor::cancelRevertsToLoad()
{
    Fixture f;
    f.editor.setColour(QColor(110, 146, 183), true);
    f.slider("green")->setValue(0);
    // Colour and priority are both edited, so that ⨉ has to bring back both.
    QTest::mouseClick(f.priority(), Qt::LeftButton, {}, QPoint(5, f.priority()->height() / 2));
    QSignalSpy spy(&f.editor, &ColourEditor::cancelled);
    QSignalSpy changed(&f.editor, &ColourEditor::colourChanged);
    QTest::mouseClick(f.cancel(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Going back to the load must not look like a confirmed edit to a listener.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.levels(), (QList<int>{3, 4, 5}));
    QCOMPARE(f.editor.editedColour(), QColor(110, 146, 183));
    QVERIFY(f.priority()->isChecked());
    QVERIFY(!f.ok()->isEnabled());
}

void TestColourEditor::swatchesShowBlackForTransparentEntry()
{
    Fixture f;
    // White with alpha 0: if the swatch ignored alpha, the pixel below would be white instead of
    // black.
    f.editor.setColour(QColor(255, 255, 255, 0), false);
    auto* swatch = f.editor.findChild<AreaFill*>("oldSwatch");
    QVERIFY(swatch);
    QCOMPARE(swatch->size(), QSize(48, 32));
    QCOMPARE(swatch->grab().toImage().pixelColor(20, 16), QColor(0, 0, 0));
}

QTEST_MAIN(TestColourEditor)
#include "tst_coloureditor.moc"
