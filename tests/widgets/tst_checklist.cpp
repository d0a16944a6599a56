/*
 * Tests CheckList, a combo box of checkable items whose read-only field sums up the checks.
 * Helpers fill a list, show it and locate a check indicator; the tests then change items by mouse,
 * key, wheel or model and compare three things: the field's text, the state number and the
 * checkStateChanged signals. A recurring concern is the combo box's own behaviour, which would put
 * the current item's text in the field where the summary belongs.
 */
#include "widgets/checklist.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

namespace {
// A QVERIFY that fails in this helper records the failure but returns from the helper alone; the
// calling test goes on.
void show(QWidget& widget)
{
    widget.resize(200, 30);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// The three-sided list of the tile sheet's kind, with the summary texts set.
void fill(CheckList& list, const QList<Qt::CheckState>& states)
{
    list.setNoneCheckedText("Empty");
    list.setAllCheckedText("All Sides");
    list.setUndefinedText("Mixed");
    // Just three names, so states may hold at most three values; at() does not allow an index
    // beyond the list.
    const QStringList texts{"Top", "Left", "Right"};
    for (int i = 0; i < states.size(); ++i)
        list.addItem(texts.at(i), i * 10, states.at(i));
}

// Where the view's delegate draws an item's check indicator.
QPoint indicatorCentre(QAbstractItemView* view, const QModelIndex& index)
{
    // The style works out the indicator's place from the option, so it needs the features, text
    // and check state as well as the row's rectangle. visualRect() is in viewport coordinates, and
    // so is the result, ready for a click on the viewport.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    option.widget = view;
    return view->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
        .center();
}
} // namespace

class TestCheckList : public QObject
{
    Q_OBJECT

private slots:
    void summaryFollowsTheChecks_data();
    void summaryFollowsTheChecks();
    void addingAnItemRefreshesAndEmitsNothing();
    void clicksOnTextAndIndicatorToggleOnceEach();
    void outsideChangeOfAnItemIsReported();
    void clickOnTheFieldOpensTheList();
    void wheelAndKeysKeepTheSummary();
    void returnInTheFieldAddsNoItem();
};

void TestCheckList::summaryFollowsTheChecks_data()
{
    QTest::addColumn<QList<Qt::CheckState>>("states");
    QTest::addColumn<QString>("summary");
    // 0 means nothing checked, 1 some, 2 all and 3 undefined.
    QTest::addColumn<int>("state");
    const Qt::CheckState on = Qt::Checked;
    const Qt::CheckState off = Qt::Unchecked;
    // Without items the state is undefined, neither "Empty" nor "All Sides".
    QTest::newRow("no items") << QList<Qt::CheckState>{} << "Mixed" << 3;
    QTest::newRow("one unchecked") << QList<Qt::CheckState>{off} << "Empty" << 0;
    QTest::newRow("two of three") << QList<Qt::CheckState>{on, on, off} << "Top, Left" << 1;
    QTest::newRow("first and last") << QList<Qt::CheckState>{on, off, on} << "Top, Right" << 1;
    QTest::newRow("all") << QList<Qt::CheckState>{on, on, on} << "All Sides" << 2;
    // One partial item makes the whole undefined, even though another is checked and "Top" could
    // have been listed.
    QTest::newRow("one partial") << QList<Qt::CheckState>{on, Qt::PartiallyChecked, off} << "Mixed"
                                 << 3;
}

void TestCheckList::summaryFollowsTheChecks()
{
    QFETCH(QList<Qt::CheckState>, states);
    QFETCH(QString, summary);
    QFETCH(int, state);
    CheckList list;
    fill(list, states);
    QCOMPARE(list.lineEdit()->text(), summary);
    QCOMPARE(list.checkState(), state);
}

void TestCheckList::addingAnItemRefreshesAndEmitsNothing()
{
    CheckList list;
    QSignalSpy spy(&list, &CheckList::checkStateChanged);
    list.setUndefinedText("Mixed");
    list.setNoneCheckedText("Empty");
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Mixed"));
    // The summary moves from undefined to none checked as soon as the item is in, without a
    // signal: checkStateChanged is for changes to items already there.
    QStandardItem* item = list.addItem("Top", 7, Qt::Unchecked);
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Empty"));
    // The number given to addItem() is kept under Qt::UserRole + 1, the place to look it up from
    // outside.
    QCOMPARE(item->data(Qt::UserRole + 1).toInt(), 7);
    // An exact comparison: the item must not be selectable or editable.
    QCOMPARE(item->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    list.addItem("Left", 8, Qt::Checked);
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Left"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list.count(), 2);
    QVERIFY(list.lineEdit()->isReadOnly());
}

void TestCheckList::clicksOnTextAndIndicatorToggleOnceEach()
{
    CheckList list;
    fill(list, {Qt::Checked, Qt::Checked, Qt::Unchecked});
    show(list);
    list.showPopup();
    QAbstractItemView* view = list.view();
    QTRY_VERIFY(view->isVisible());
    QSignalSpy changes(&list, &CheckList::checkStateChanged);
    QSignalSpy presses(view, &QAbstractItemView::pressed);
    const int current = list.currentIndex();

    // On the text: a checked item becomes unchecked.
    const QModelIndex top = view->model()->index(0, 0);
    const QRect topRect = view->visualRect(top);
    // 20 pixels in from the right edge, well away from the indicator, so that the click lands on
    // the text part of the row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(topRect.right() - 20, topRect.center().y()));
    QCOMPARE(presses.count(), 1);
    QCOMPARE(changes.count(), 1);
    // The state was 1 before as well (Top and Left, now Left alone). The signal reports each
    // change of an item, not just a new state number.
    QCOMPARE(changes.last().at(0).toInt(), 1);
    QCOMPARE(top.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Left"));
    QVERIFY(view->isVisible());

    // On the indicator: the delegate toggles, and only once.
    const QModelIndex right = view->model()->index(2, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, indicatorCentre(view, right));
    // Still 1: the view sends no pressed signal for a click on the indicator. A toggle on pressed
    // and the delegate's own toggle therefore do not cancel each other out.
    QCOMPARE(presses.count(), 1);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(right.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Left, Right"));
    QVERIFY(view->isVisible());

    // The text once more, now to check: every side is set.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(topRect.right() - 20, topRect.center().y()));
    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.last().at(0).toInt(), 2);
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("All Sides"));
    QVERIFY(view->isVisible());
    // Toggling items must not move the combo's current index, and the popup stays open through the
    // three clicks.
    QCOMPARE(list.currentIndex(), current);
    list.hidePopup();
    // Closing the popup must not put the current item's text back in the field.
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("All Sides"));
}

void TestCheckList::outsideChangeOfAnItemIsReported()
{
    CheckList list;
    fill(list, {Qt::Unchecked, Qt::Unchecked});
    QSignalSpy changes(&list, &CheckList::checkStateChanged);
    // Row 0 is the combo's current item, whose text the combo itself rewrites on a change.
    QStandardItem* item = list.addItem("Right", 20, Qt::Unchecked);
    // Changed through the item here and through the model in the next statement; both ways must
    // give one signal apiece.
    item->setCheckState(Qt::Checked);
    list.view()->model()->setData(list.view()->model()->index(0, 0), Qt::Checked,
                                  Qt::CheckStateRole);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Top, Right"));
}

void TestCheckList::clickOnTheFieldOpensTheList()
{
    CheckList list;
    fill(list, {Qt::Checked, Qt::Unchecked, Qt::Unchecked});
    show(list);
    QVERIFY(!list.view()->isVisible());
    QTest::mouseClick(list.lineEdit(), Qt::LeftButton);
    // Checked after the whole click, so the release must not close what the press opened.
    QTRY_VERIFY(list.view()->isVisible());
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Top"));
    QVERIFY(!list.lineEdit()->hasSelectedText());
    list.hidePopup();
}

void TestCheckList::wheelAndKeysKeepTheSummary()
{
    CheckList list;
    fill(list, {Qt::Unchecked, Qt::Unchecked, Qt::Unchecked});
    show(list);
    QCOMPARE(list.currentIndex(), 0);
    const QPointF centre = QRectF(list.rect()).center();
    // -120 is one notch down, which moves the combo to the next item, from 0 to 1.
    QWheelEvent wheel(centre, list.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &wheel);
    QCOMPARE(list.currentIndex(), 1);
    // The current item is now "Left", but nothing is checked, so the field must keep "Empty".
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Empty"));

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex(), 2);
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("Empty"));
}

void TestCheckList::returnInTheFieldAddsNoItem()
{
    CheckList list;
    fill(list, {Qt::Checked, Qt::Checked});
    show(list);
    // An editable combo box by default appends the field's text as a new item on Return. "All
    // Sides" matches no item, so a third row would appear if that were left on.
    QTest::keyClick(list.lineEdit(), Qt::Key_Return);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.lineEdit()->text(), QStringLiteral("All Sides"));
}

// Widgets need a full QApplication, which this macro creates, unlike the GUI-less variant.
QTEST_MAIN(TestCheckList)
#include "tst_checklist.moc"
