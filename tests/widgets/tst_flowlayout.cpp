/*
 * Checks a layout that places items left to right, wraps them at the available width and centres
 * every row. Tests call the layout's geometry and size functions directly, without showing a
 * window, and compare them with pixel sums. The per-row number given to the constructor shapes
 * only the preferred size; the real wrapping follows the width.
 */
#include "widgets/flowlayout.h"

#include <QTest>
#include <QWidget>

namespace {

// A widget with five 36 × 36 children in a flow layout with spacing 1 and no margins.
struct Palette
{
    explicit Palette(int perRow, int items = 5)
        : layout(new FlowLayout(&widget, perRow))
    {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        for (int i = 0; i < items; ++i) {
            auto* child = new QWidget(&widget);
            child->setFixedSize(36, 36);
            children.append(child);
            layout->addWidget(child);
        }
    }

    // Must stay declared before layout: members are initialised in declaration order, and the
    // layout is built on this widget. The widget also owns the layout and the children, so the raw
    // pointers need no cleanup.
    QWidget widget;
    FlowLayout* layout;
    QList<QWidget*> children;
};

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void rowsWrapAndCentre()
    {
        Palette palette(4);
        palette.layout->setGeometry(QRect(0, 0, 147, 200));
        // Four items need 4 * 36 + 3 = 147, exactly the width. The fifth is centred at (147 - 36)
        // / 2 = 55, rounded down, and sits at y 36 + 1 = 37.
        const QList<QPoint> expected = {{0, 0}, {37, 0}, {74, 0}, {111, 0}, {55, 37}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(palette.children[i]->geometry(), QRect(expected[i], QSize(36, 36)));
        }
    }

    void heightFollowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("four and one") << 147 << 73;
        QTest::newRow("three and two") << 110 << 73;
        // Three items need 3 * 36 + 2 = 110, so one pixel less leaves two in a row and makes three
        // rows: 3 * 36 + 2 = 110 high.
        QTest::newRow("two, two and one") << 109 << 110;
        QTest::newRow("one a row") << 36 << 184;
        // An item is placed even where it does not fit, so five rows remain: 5 * 36 + 4 = 184.
        QTest::newRow("narrower than an item") << 10 << 184;
        // All five share a row although the layout was made for four per row.
        QTest::newRow("all in one row") << 1000 << 36;
    }

    void heightFollowsWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Palette palette(4);
        QVERIFY(palette.layout->hasHeightForWidth());
        QCOMPARE(palette.layout->heightForWidth(width), height);
    }

    void sizeHintIsMadeOfPerRowItems_data()
    {
        QTest::addColumn<int>("perRow");
        QTest::addColumn<QSize>("hint");
        QTest::newRow("four") << 4 << QSize(147, 73);
        // The hint counts the items present and not the eight allowed: 5 * 36 + 4 = 184.
        QTest::newRow("eight, only five items") << 8 << QSize(184, 36);
        QTest::newRow("one") << 1 << QSize(36, 184);
        // Zero and negative numbers act as one per row.
        QTest::newRow("zero") << 0 << QSize(36, 184);
        QTest::newRow("negative") << -3 << QSize(36, 184);
    }

    void sizeHintIsMadeOfPerRowItems()
    {
        QFETCH(int, perRow);
        QFETCH(QSize, hint);
        Palette palette(perRow);
        QCOMPARE(palette.layout->sizeHint(), hint);
        // The minimum is the largest single item, whatever the per-row number.
        QCOMPARE(palette.layout->minimumSize(), QSize(36, 36));
        QCOMPARE(palette.layout->expandingDirections(), Qt::Orientations());
    }

    void hiddenItemLeavesNoGap()
    {
        Palette palette(4);
        palette.children[1]->hide();
        palette.layout->setGeometry(QRect(0, 0, 147, 200));
        QCOMPARE(palette.children[0]->pos(), QPoint(0, 0));
        QCOMPARE(palette.children[2]->pos(), QPoint(37, 0));
        QCOMPARE(palette.children[3]->pos(), QPoint(74, 0));
        // With one of five hidden, the other four fill the 147 pixels exactly, so the last one
        // moves up into the first row.
        QCOMPARE(palette.children[4]->pos(), QPoint(111, 0));
        QCOMPARE(palette.layout->heightForWidth(147), 36);
        // The hidden item does not count towards the preferred width either.
        QCOMPARE(palette.layout->sizeHint(), QSize(147, 36));
    }

    void emptyLayoutIsItsMargins()
    {
        Palette palette(4, 0);
        palette.layout->setContentsMargins(3, 4, 5, 6);
        QCOMPARE(palette.layout->heightForWidth(100), 10);
        QCOMPARE(palette.layout->heightForWidth(0), 10);
        // One less each way than the margin sums 3 + 5 = 8 and 4 + 6 = 10, as when margins are
        // added to a default QSize of (-1, -1). The hint below is the plain sums.
        QCOMPARE(palette.layout->minimumSize(), QSize(7, 9));
        QCOMPARE(palette.layout->sizeHint(), QSize(8, 10));
    }

    void marginsAndOffsetMoveTheArea()
    {
        Palette palette(4, 2);
        palette.layout->setContentsMargins(3, 4, 5, 6);
        palette.layout->setGeometry(QRect(10, 20, 100, 100));
        // Area 92 wide from x 13: the row of 73 starts (92 - 73) / 2 = 9 in.
        QCOMPARE(palette.children[0]->pos(), QPoint(22, 24));
        QCOMPARE(palette.children[1]->pos(), QPoint(59, 24));
        QCOMPARE(palette.layout->heightForWidth(100), 4 + 36 + 6);
        // One item plus margins: 36 + 3 + 5 = 44 and 36 + 4 + 6 = 46.
        QCOMPARE(palette.layout->minimumSize(), QSize(44, 46));
    }

    void wideItemGetsARowOfItsOwn()
    {
        Palette palette(4, 0);
        auto* wide = new QWidget(&palette.widget);
        wide->setFixedSize(200, 20);
        palette.layout->addWidget(wide);
        auto* after = new QWidget(&palette.widget);
        after->setFixedSize(36, 36);
        palette.layout->addWidget(after);
        palette.layout->setGeometry(QRect(0, 0, 100, 100));
        // Centring would give (100 - 200) / 2 = -50, but a row wider than the area starts at its
        // left edge.
        QCOMPARE(wide->pos(), QPoint(0, 0));
        // Centred at (100 - 36) / 2 = 32, below the 20-pixel row and the spacing of 1. That makes
        // the height 21 + 36 = 57.
        QCOMPARE(after->pos(), QPoint(32, 21));
        QCOMPARE(palette.layout->heightForWidth(100), 57);
    }

    void itemAccessOutsideTheListGivesNull()
    {
        Palette palette(4, 2);
        QCOMPARE(palette.layout->count(), 2);
        QVERIFY(!palette.layout->itemAt(-1));
        QVERIFY(!palette.layout->itemAt(2));
        QVERIFY(!palette.layout->takeAt(2));
        // takeAt() passes the item to the caller, who must delete it. Deleting a layout item
        // leaves its widget alive, and the later items move down by one index.
        QLayoutItem* item = palette.layout->takeAt(0);
        QCOMPARE(item->widget(), palette.children[0]);
        QCOMPARE(palette.layout->count(), 1);
        delete item;
        QCOMPARE(palette.layout->itemAt(0)->widget(), palette.children[1]);
    }
};

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
