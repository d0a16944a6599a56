/*
 * Checks colour editing in levels of 0 to 7 per channel, along with the slider and swatch widgets.
 * A colour given to the editor is cut down to levels that move the sliders, and each slider that
 * moves rebuilds the colour and emits it. Spin boxes and sliders show the same levels, so a change
 * in one must reach the other. The painting tests grab a widget into an image and read single
 * pixels, which depend on the fixed sizes set there.
 */
#include "widgets/areafill.h"
#include "widgets/channelslider.h"
#include "widgets/rgbeditor.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// The three-slider editor of a Next colour, its channel slider and the plain swatch.
class TestRgbEditor : public QObject
{
    Q_OBJECT

private:
    // Finds the child by object name, "redSlider" for "red", so renaming it in the editor gives
    // null here.
    static ChannelSlider* slider(RgbEditor& editor, const char* name)
    {
        return editor.findChild<ChannelSlider*>(QString::fromLatin1(name) + "Slider");
    }

    static QSpinBox* spin(RgbEditor& editor, const char* name)
    {
        return editor.findChild<QSpinBox*>(QString::fromLatin1(name) + "Level");
    }

    static QList<int> levels(RgbEditor& editor)
    {
        return {slider(editor, "red")->value(), slider(editor, "green")->value(),
                slider(editor, "blue")->value()};
    }

    static QList<int> spinLevels(RgbEditor& editor)
    {
        return {spin(editor, "red")->value(), spin(editor, "green")->value(),
                spin(editor, "blue")->value()};
    }

    // Takes the first argument of the newest signal. The spy must not be empty, so the tests
    // compare its count first.
    static QColor lastColour(const QSignalSpy& spy) { return spy.last().at(0).value<QColor>(); }

private slots:
    void channelToLevelTruncates_data();
    void channelToLevelTruncates();
    void levelsRoundTrip();
    void rowsAreRedGreenBlue();
    void sliderMoveEmitsRebuiltColour();
    void setColourSetsLevels_data();
    void setColourSetsLevels();
    void setColourEmitsOncePerChangedSlider();
    void setColourWithSameLevelsKeepsColourAndEmitsNothing();
    void setColourStoresRebuiltColourWhenLevelsMove();
    void typedLevelMovesSlider();
    void groovesFollowTheColour();
    void disabledHandleUsesButtonColour();
    void enabledHandleUsesChannelColour();
    void areaFillStartsWithWindowColour();
    void areaFillShowsBlackUnderTransparentColour();
};

void TestRgbEditor::channelToLevelTruncates_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("level");
    // The pairs sit on both sides of each step and fit channel * 7 / 255 rounded down: 36 gives
    // 252 / 255, level 0, and 37 gives 259 / 255, level 1.
    const QList<std::pair<int, int>> rows = {{0, 0},   {36, 0},  {37, 1},  {72, 1},  {73, 2},
                                             {109, 2}, {110, 3}, {145, 3}, {146, 4}, {182, 4},
                                             {183, 5}, {218, 5}, {219, 6}, {254, 6}, {255, 7}};
    for (const auto& [channel, level] : rows) {
        QTest::addRow("%d", channel) << channel << level;
    }
}

void TestRgbEditor::channelToLevelTruncates()
{
    QFETCH(int, channel);
    QFETCH(int, level);
    QCOMPARE(RgbEditor::toLevel(channel), level);
}

void TestRgbEditor::levelsRoundTrip()
{
    // Each channel is level * 255 / 7 rounded up, the lowest that truncates back to the same
    // level. Level 1 is 36.4, so 37; rounding to 36 would come back as level 0.
    const QList<int> channels = {0, 37, 73, 110, 146, 183, 219, 255};
    for (int level = 0; level < 8; ++level) {
        QCOMPARE(RgbEditor::toChannel(level), channels.at(level));
        QCOMPARE(RgbEditor::toLevel(RgbEditor::toChannel(level)), level);
    }
}

void TestRgbEditor::rowsAreRedGreenBlue()
{
    RgbEditor editor(nullptr);
    QCOMPARE(slider(editor, "red")->handleColour(), QColor(221, 51, 51));
    QCOMPARE(slider(editor, "green")->handleColour(), QColor(51, 221, 51));
    QCOMPARE(slider(editor, "blue")->handleColour(), QColor(51, 51, 221));
    for (const char* name : {"red", "green", "blue"}) {
        ChannelSlider* s = slider(editor, name);
        QCOMPARE(s->minimum(), 0);
        QCOMPARE(s->maximum(), 7);
        QCOMPARE(s->pageStep(), 1);
        QCOMPARE(s->orientation(), Qt::Horizontal);
        QCOMPARE(s->minimumHeight(), 18);
        QCOMPARE(s->focusProxy(), &editor);
        QCOMPARE(spin(editor, name)->buttonSymbols(), QAbstractSpinBox::NoButtons);
    }
    editor.resize(200, 70);
    // The rows get their places only when the layout has run, so their order is read after the
    // show.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(slider(editor, "red")->y() < slider(editor, "green")->y());
    QVERIFY(slider(editor, "green")->y() < slider(editor, "blue")->y());
    QVERIFY(!editor.colour().isValid());
}

void TestRgbEditor::sliderMoveEmitsRebuiltColour()
{
    RgbEditor editor(nullptr);
    editor.setColour(QColor(255, 0, 0));
    QSignalSpy spy(&editor, &RgbEditor::colourChanged);
    slider(editor, "green")->setValue(5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastColour(spy), QColor(255, 183, 0));
    QCOMPARE(editor.colour(), QColor(255, 183, 0));
    QCOMPARE(spin(editor, "green")->value(), 5);
}

void TestRgbEditor::setColourSetsLevels_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("white") << QColor(255, 255, 255) << QList<int>{7, 7, 7};
    // 254 * 7 / 255 is 6.97, so only a full 255 reaches level 7.
    QTest::newRow("almost white") << QColor(254, 254, 254) << QList<int>{6, 6, 6};
    QTest::newRow("mixed") << QColor(146, 0, 219) << QList<int>{4, 0, 6};
}

void TestRgbEditor::setColourSetsLevels()
{
    QFETCH(QColor, colour);
    QFETCH(QList<int>, levels);
    RgbEditor editor(nullptr);
    editor.setColour(colour);
    // The fetched local hides the helper of the same name, hence this->.
    QCOMPARE(this->levels(editor), levels);
    QCOMPARE(spinLevels(editor), levels);
}

void TestRgbEditor::setColourEmitsOncePerChangedSlider()
{
    RgbEditor editor(nullptr);
    QSignalSpy spy(&editor, &RgbEditor::colourChanged);
    editor.setColour(QColor(146, 0, 219));
    // The sliders start at 0 and green stays there, so only red and blue emit. The first signal
    // carries a colour in between, with blue not yet moved, and a listener must expect such steps.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(146, 0, 0));
    QCOMPARE(lastColour(spy), QColor(146, 0, 219));

    spy.clear();
    editor.setColour(QColor(255, 255, 255));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(lastColour(spy), QColor(255, 255, 255));
}

void TestRgbEditor::setColourWithSameLevelsKeepsColourAndEmitsNothing()
{
    RgbEditor editor(nullptr);
    editor.setColour(QColor(37, 37, 37));
    QSignalSpy spy(&editor, &RgbEditor::colourChanged);
    // 40 truncates to level 1 just as 37 does, so no slider moves. The colour is then kept as
    // given and not rebuilt to 37.
    editor.setColour(QColor(40, 40, 40));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(editor.colour(), QColor(40, 40, 40));
}

void TestRgbEditor::setColourStoresRebuiltColourWhenLevelsMove()
{
    RgbEditor editor(nullptr);
    editor.setColour(QColor(250, 10, 128));
    // 250 falls to level 6, 10 to 0 and 128 to 3, which rebuild as 219, 0 and 110.
    QCOMPARE(editor.colour(), QColor(219, 0, 110));
    // The rebuilt colour is opaque even when the given alpha is 0.
    QCOMPARE(RgbEditor::levelColour(QColor(250, 10, 128, 0)), QColor(219, 0, 110, 255));
}

void TestRgbEditor::typedLevelMovesSlider()
{
    RgbEditor editor(nullptr);
    editor.setColour(QColor(0, 0, 0));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy spy(&editor, &RgbEditor::colourChanged);
    QSpinBox* green = spin(editor, "green");
    green->selectAll();
    QTest::keyClicks(green, QStringLiteral("4"));
    QCOMPARE(slider(editor, "green")->value(), 4);
    // One signal only: the spin box and the slider update each other without emitting a second
    // time.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastColour(spy), QColor(0, 146, 0));
}

void TestRgbEditor::groovesFollowTheColour()
{
    RgbEditor editor(nullptr);
    editor.setColour(QColor(0, 146, 255));
    // Each groove runs its own channel from 0 to 255 and takes the other two from the current
    // colour. For red that is 0 to 255 beside 146 and 255.
    QCOMPARE(slider(editor, "red")->startColour(), QColor(0, 146, 255));
    QCOMPARE(slider(editor, "red")->endColour(), QColor(255, 146, 255));
    QCOMPARE(slider(editor, "green")->startColour(), QColor(0, 0, 255));
    QCOMPARE(slider(editor, "green")->endColour(), QColor(0, 255, 255));
    QCOMPARE(slider(editor, "blue")->startColour(), QColor(0, 146, 0));
    QCOMPARE(slider(editor, "blue")->endColour(), QColor(0, 146, 255));
}

void TestRgbEditor::disabledHandleUsesButtonColour()
{
    ChannelSlider slider(QColor(221, 51, 51), nullptr);
    slider.setRange(0, 7);
    slider.setFixedSize(120, 20);
    // With both ends black, the groove cannot contribute the channel colour that must be missing
    // below.
    slider.setColours(Qt::black, Qt::black);
    slider.setEnabled(false);
    const QImage image = slider.grab().toImage();
    const QColor button = slider.palette().color(QPalette::Disabled, QPalette::Button);
    bool seenButton = false;
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, 3);
        QVERIFY2(pixel != QColor(221, 51, 51), "channel colour on a disabled handle");
        seenButton = seenButton || pixel == button;
    }
    QVERIFY(seenButton);
}

void TestRgbEditor::enabledHandleUsesChannelColour()
{
    ChannelSlider slider(QColor(221, 51, 51), nullptr);
    slider.setRange(0, 7);
    slider.setFixedSize(120, 20);
    // Row 4 lies above the groove, so only the handle paints there.
    const QImage image = slider.grab().toImage();
    bool seen = false;
    for (int x = 0; x < image.width(); ++x) {
        seen = seen || image.pixelColor(x, 4) == QColor(221, 51, 51);
    }
    QVERIFY(seen);
}

void TestRgbEditor::areaFillStartsWithWindowColour()
{
    AreaFill fill(nullptr);
    QCOMPARE(fill.colour(), fill.palette().color(QPalette::Window));
    // The attribute tells Qt not to clear the background, so the widget has to paint every pixel
    // itself.
    QVERIFY(fill.testAttribute(Qt::WA_OpaquePaintEvent));
}

void TestRgbEditor::areaFillShowsBlackUnderTransparentColour()
{
    AreaFill fill(nullptr);
    fill.setFixedSize(48, 32);
    // Alpha 0 lets nothing of the red through, so black must show, up to the last pixel (47, 31)
    // of the 48 x 32 area.
    fill.setColour(QColor(255, 0, 0, 0));
    const QImage image = fill.grab().toImage();
    QCOMPARE(image.pixelColor(10, 10), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(47, 31), QColor(0, 0, 0));
    fill.setColour(QColor(37, 73, 110));
    QCOMPARE(fill.grab().toImage().pixelColor(10, 10), QColor(37, 73, 110));
}

QTEST_MAIN(TestRgbEditor)
#include "tst_rgbeditor.moc"
