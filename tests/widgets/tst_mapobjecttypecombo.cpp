/*
 * Checks a combo box that offers two map object types and reports them as MapObjectType values.
 * Selection by code and by keyboard must both lead to currentTypeChanged, with one signal for each
 * real change and none when the type stays the same. A type that is not in the list must leave the
 * selection alone.
 */
#include "widgets/mapobjecttypecombo.h"

#include <QSignalSpy>
#include <QTest>

class TestMapObjectTypeCombo : public QObject
{
    Q_OBJECT

private slots:
    void listsBothKinds();
    void setCurrentTypeEmitsOnlyOnAChange();
    void unknownTypeChangesNothing();
    void userChoiceIsReported();
};

void TestMapObjectTypeCombo::listsBothKinds()
{
    MapObjectTypeCombo combo;
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QStringLiteral("Normal"));
    QCOMPARE(combo.itemData(0, Qt::UserRole).toInt(), 0);
    QCOMPARE(combo.itemText(1), QStringLiteral("Horizontal Platform"));
    // The stored number is tied to the row's type, so it has to match what currentType() and
    // setCurrentType() work with.
    QCOMPARE(combo.itemData(1, Qt::UserRole).toInt(), 1);
    QCOMPARE(combo.minimumContentsLength(), 20);
    QCOMPARE(combo.currentType(), NormalObject);
}

void TestMapObjectTypeCombo::setCurrentTypeEmitsOnlyOnAChange()
{
    MapObjectTypeCombo combo;
    QSignalSpy spy(&combo, &MapObjectTypeCombo::currentTypeChanged);
    // Normal is already current in a new combo, so setting it again is no change.
    combo.setCurrentType(NormalObject);
    QCOMPARE(spy.count(), 0);
    combo.setCurrentType(HorizontalPlatform);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).value<MapObjectType>(), HorizontalPlatform);
    combo.setCurrentType(HorizontalPlatform);
    QCOMPARE(spy.count(), 1);
    combo.setCurrentType(NormalObject);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).value<MapObjectType>(), NormalObject);
}

void TestMapObjectTypeCombo::unknownTypeChangesNothing()
{
    MapObjectTypeCombo combo;
    combo.setCurrentType(HorizontalPlatform);
    // Created after the first selection, so that change is not counted.
    QSignalSpy spy(&combo, &MapObjectTypeCombo::currentTypeChanged);
    // 7 matches no row. A failed QComboBox lookup gives -1, and selecting index -1 would clear the
    // choice, so the index is checked as well as the signal.
    combo.setCurrentType(MapObjectType(7));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(combo.currentIndex(), 1);
}

void TestMapObjectTypeCombo::userChoiceIsReported()
{
    MapObjectTypeCombo combo;
    combo.resize(combo.sizeHint());
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy spy(&combo, &MapObjectTypeCombo::currentTypeChanged);
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).value<MapObjectType>(), HorizontalPlatform);
    // The last row is already current, so this key has nowhere to go and must not emit.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(spy.count(), 2);
    // Checks that the getter agrees with the keyboard choice, not just that a signal came.
    QCOMPARE(combo.currentType(), NormalObject);
}

QTEST_MAIN(TestMapObjectTypeCombo)
#include "tst_mapobjecttypecombo.moc"
