/*
 * Tests the form that edits a placed sprite and the popover that shows this form beside the
 * sprite. A test hands over a sprite with setSprite() or showAt(), changes a field as a user
 * would, and compares the complete sprite carried by spriteEdited. Filling the form from code
 * sends nothing, while each real change sends the whole sprite and not just the changed field. The
 * popover tests add where it opens on the screen and which presses and keys hide it.
 */
#include "editors/map/spriteproperties.h"
#include "editors/map/spritepropertiespopover.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using MapEditor::SpriteProperties;
using MapEditor::SpritePropertiesPopover;

namespace {

// The same placement on every call.
Map::PlacedSprite placement()
{
    // createUuid() gives a new id on each call. Static variables keep the first ones, so two
    // placements compare equal.
    static const QUuid bank = QUuid::createUuid();
    static const QUuid animation = QUuid::createUuid();
    Map::PlacedSprite sprite;
    sprite.bank = bank;
    sprite.animation = animation;
    sprite.sprite = 3;
    sprite.pos = QPoint(40, 24);
    sprite.flip = true;
    sprite.startFrame = 2;
    sprite.initialDelay = 10;
    sprite.repeatDelay = 20;
    sprite.paletteOffset = 4;
    sprite.name = QStringLiteral("guard");
    return sprite;
}

// Fields are found by object name and type, so renaming one in the form breaks these tests. The
// result is null if nothing matches.
template <typename T> T* field(QWidget& form, const char* name)
{
    return form.findChild<T*>(QLatin1String(name));
}

Map::PlacedSprite sent(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<Map::PlacedSprite>();
}

// A shown window away from where the tests open the popover, to press outside it.
struct Elsewhere : QWidget
{
    Elsewhere()
    {
        setGeometry(500, 500, 200, 200);
        show();
    }
};

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestSpriteProperties : public QObject
{
    Q_OBJECT

private slots:
    // The spies store the sprite as a registered type, so this has to run before the first of them
    // is created.
    void initTestCase() { qRegisterMetaType<Map::PlacedSprite>(); }

    void theFormStartsDisabledWithDefaults()
    {
        SpriteProperties form;
        QVERIFY(!form.isEnabled());
        QCOMPARE(form.sprite(), Map::PlacedSprite());
        QCOMPARE(field<QSpinBox>(form, "startFrame")->maximum(), 255);
        QCOMPARE(field<QSpinBox>(form, "initialDelay")->maximum(), 9999);
        QCOMPARE(field<QSpinBox>(form, "repeatDelay")->maximum(), 9999);
        QCOMPARE(field<QSpinBox>(form, "paletteOffset")->maximum(), 15);
        QCOMPARE(field<QCheckBox>(form, "mirror")->text(), QStringLiteral("Mirror"));
        QVERIFY(field<QLineEdit>(form, "name"));
        QSignalSpy spy(&form, &SpriteProperties::spriteEdited);
        form.setSprite(placement());
        QVERIFY(form.isEnabled());
        // Loading a sprite is not an edit, so filling the fields must not send it back.
        QVERIFY(spy.isEmpty());
        QCOMPARE(field<QLineEdit>(form, "name")->text(), QStringLiteral("guard"));
        QVERIFY(field<QCheckBox>(form, "flip")->isChecked());
        QCOMPARE(field<QSpinBox>(form, "repeatDelay")->value(), 20);
    }

    // The spin box can hold no more than 255, so 300 is shown as 255. That correction travels with
    // the next edit: clicking Mirror sends one sprite with both the new flag and the start frame
    // 255.
    void aClampedValueIsSentWithTheNextChange()
    {
        SpriteProperties form;
        Map::PlacedSprite sprite = placement();
        sprite.startFrame = 300;
        form.setSprite(sprite);
        QCOMPARE(field<QSpinBox>(form, "startFrame")->value(), 255);
        QSignalSpy spy(&form, &SpriteProperties::spriteEdited);
        field<QCheckBox>(form, "mirror")->click();
        QCOMPARE(spy.size(), 1);
        Map::PlacedSprite expected = sprite;
        expected.startFrame = 255;
        expected.mirror = true;
        QCOMPARE(sent(spy, 0), expected);
    }

    void aNameCountsWhenEditingFinishes()
    {
        SpriteProperties form;
        form.resize(300, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setSprite(placement());
        QSignalSpy spy(&form, &SpriteProperties::spriteEdited);
        QLineEdit* name = field<QLineEdit>(form, "name");
        name->setFocus();
        // The typed text replaces "guard" instead of being added to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("archer"));
        QVERIFY(spy.isEmpty());
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(spy.size(), 1);
        Map::PlacedSprite expected = placement();
        expected.name = QStringLiteral("archer");
        QCOMPARE(sent(spy, 0), expected);
        // Losing the focus without a change sends nothing more.
        field<QSpinBox>(form, "startFrame")->setFocus();
        // QLineEdit can report the end of editing for Return and again when it loses the focus, so
        // the form has to notice that the name is the same.
        QCOMPARE(spy.size(), 1);
    }

    // The offset goes from 4 to 5 and back to 4. The second step is sent although it restores the
    // loaded sprite, because a change is measured against the latest state and not the first one.
    void steppingUpAndDownSendsBothStates()
    {
        SpriteProperties form;
        form.setSprite(placement());
        QSignalSpy spy(&form, &SpriteProperties::spriteEdited);
        QSpinBox* offset = field<QSpinBox>(form, "paletteOffset");
        offset->stepUp();
        offset->stepDown();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(sent(spy, 0).paletteOffset, 5);
        QCOMPARE(sent(spy, 1), placement());
        QCOMPARE(form.sprite(), placement());
    }

    void thePopoverIsAFramelessTool()
    {
        SpritePropertiesPopover popover;
        QVERIFY(!popover.isVisible());
        // Qt::Tool is 0xB and Qt::FramelessWindowHint is 0x800. Comparing the full value also
        // rules out any further flag.
        QCOMPARE(int(popover.windowFlags()), 0x80B);
        QVERIFY(popover.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(popover.form());
        QCOMPARE(popover.form()->contentsMargins(), QMargins(10, 10, 10, 10));
        QSignalSpy spy(&popover, &SpritePropertiesPopover::spriteEdited);
        popover.showAt(placement(), QPoint(100, 300), QPoint(80, 300));
        field<QCheckBox>(*popover.form(), "rotate")->click();
        QCOMPARE(spy.size(), 1);
        QVERIFY(sent(spy, 0).rotate);
    }

    // The two points mark the right and left side of the sprite. Side 2 means the popover starts
    // at the right point, side 0 that it ends at the left one, which is needed when only 20 pixels
    // remain on the right.
    void itOpensOnTheSideThatFits_data()
    {
        QTest::addColumn<QPoint>("right");
        QTest::addColumn<int>("side");
        QTest::newRow("room on the right") << QPoint(100, 300) << 2;
        QTest::newRow("at the right edge") << QPoint(screenRect().right() - 20, 300) << 0;
        // Close to the top or bottom the side stays the same, and the popover has to shift up or
        // down to remain on the screen.
        QTest::newRow("near the top") << QPoint(100, 2) << 2;
        QTest::newRow("near the bottom") << QPoint(100, screenRect().bottom() - 2) << 2;
    }

    void itOpensOnTheSideThatFits()
    {
        QFETCH(QPoint, right);
        QFETCH(int, side);
        SpritePropertiesPopover popover;
        const QPoint left = right - QPoint(16, 0);
        popover.showAt(placement(), right, left);
        QVERIFY(popover.isVisible());
        QCOMPARE(popover.side(), side);
        const QRect frame = popover.geometry();
        QVERIFY2(screenRect().contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(frame.x())
                                                              .arg(frame.y())
                                                              .arg(frame.width())
                                                              .arg(frame.height())));
        if (side == 2) {
            QCOMPARE(frame.left(), right.x());
        } else {
            // QRect::right() is one less than left plus width, so the sum is used for the outer
            // edge.
            QCOMPARE(frame.left() + frame.width(), left.x());
        }
        // Shown again for another sprite: it moves without hiding.
        popover.showAt(placement(), right + QPoint(0, 40), left + QPoint(0, 40));
        QVERIFY(popover.isVisible());
    }

    // A tool window does not close by itself on a press outside, as a Qt::Popup would. The popover
    // has to watch presses itself while it is visible.
    void escapeAndOutsidePressesHideIt()
    {
        SpritePropertiesPopover popover;
        Elsewhere elsewhere;
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        popover.showAt(placement(), QPoint(100, 300), QPoint(80, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&popover));
        QTest::keyClick(&popover, Qt::Key_Escape);
        QVERIFY(!popover.isVisible());

        popover.showAt(placement(), QPoint(100, 300), QPoint(80, 300));
        // A press inside the bubble keeps it.
        QTest::mouseClick(popover.form(), Qt::LeftButton);
        QVERIFY(popover.isVisible());
        QTest::mouseClick(&elsewhere, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!popover.isVisible());
        // Hidden, it no longer watches presses.
        QTest::mouseClick(&elsewhere, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void theKeepOpenTestDecidesForOutsidePresses()
    {
        SpritePropertiesPopover popover;
        Elsewhere elsewhere;
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        QList<QPoint> asked;
        popover.setKeepOpenTest([&asked, &elsewhere](const QPoint& global) {
            asked << global;
            // True keeps the popover open. The window is 200 pixels wide, so the press at x 10
            // keeps it and the one at x 150 hides it.
            return elsewhere.mapFromGlobal(global).x() < 100;
        });
        popover.showAt(placement(), QPoint(100, 300), QPoint(80, 300));
        QTest::mouseClick(&elsewhere, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(popover.isVisible());
        QVERIFY(asked.contains(elsewhere.mapToGlobal(QPoint(10, 10))));
        QTest::mouseClick(&elsewhere, Qt::LeftButton, {}, QPoint(150, 10));
        QVERIFY(!popover.isVisible());
    }
};

QTEST_MAIN(TestSpriteProperties)
#include "tst_spriteproperties.moc"
