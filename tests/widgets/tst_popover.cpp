/*
 * Checks how Popover places itself beside an anchor point and how its bubble is drawn. Side 0 puts
 * it to the left of the anchor and side 2 to the right, with a margin of 10 for the pointer on the
 * edge that faces the anchor. With side 1 there is no pointer, and position and margins stay as
 * they were. moveTo places without showing; showAt does both.
 */
#include "widgets/popover.h"

#include <QLabel>
#include <QTest>

namespace {

// A bubble of a chosen size, independent of the style's layout margins.
class SizedPopover : public Popover
{
public:
    explicit SizedPopover(QSize size)
        : Popover(nullptr)
        , m_size(size)
    {}
    // The hint ignores the contents margins, so expected positions can be worked out from the
    // given size alone.
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

class TestPopover : public QObject
{
    Q_OBJECT

private slots:
    void isAHiddenTranslucentFramelessWindow()
    {
        Popover popover(nullptr);
        QCOMPARE(int(popover.windowFlags()), 0x80F);
        QVERIFY(popover.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(popover.isHidden());
        QCOMPARE(popover.contentsMargins(), QMargins());
        QCOMPARE(popover.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(popover.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(popover.side(), 0);
        // The label is created without a parent. addWidget makes the popover its parent, which
        // then deletes it.
        auto* label = new QLabel("content");
        popover.addWidget(label);
        QCOMPARE(label->parentWidget(), &popover);
        QCOMPARE(popover.layout()->count(), 1);
    }

    void moveToPlacesBesideTheAnchor_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QMargins>("margins");
        // The right edge touches the anchor and the height is centred on it: 500 - 200 = 300 and
        // 300 - 100 / 2 = 250.
        QTest::newRow("left of the anchor") << 0 << QPoint(300, 250) << QMargins(0, 0, 10, 0);
        QTest::newRow("right of the anchor") << 2 << QPoint(500, 250) << QMargins(10, 0, 0, 0);
        QTest::newRow("no pointer") << 1 << QPoint(7, 9) << QMargins(1, 2, 3, 4);
    }

    void moveToPlacesBesideTheAnchor()
    {
        QFETCH(int, side);
        QFETCH(QPoint, position);
        QFETCH(QMargins, margins);
        SizedPopover popover(QSize(200, 100));
        // Position and margins get unusual values first, so that the row without a pointer can
        // prove they were left alone, and the others that they were replaced.
        popover.move(7, 9);
        popover.setContentsMargins(1, 2, 3, 4);
        popover.moveTo(QPoint(500, 300), side);
        QCOMPARE(popover.side(), side);
        QCOMPARE(popover.pos(), position);
        QCOMPARE(popover.size(), QSize(200, 100));
        QCOMPARE(popover.contentsMargins(), margins);
        QVERIFY(popover.isHidden());
    }

    void placesWithTheSizeHintBeforeTheMarginsChange()
    {
        Popover popover(nullptr);
        auto* content = new QWidget;
        content->setFixedSize(100, 51);
        popover.addWidget(content);
        // moveTo takes its size from the hint before it sets the new margin, so the hint has to be
        // read here and not after the call.
        const QSize before = popover.sizeHint();
        popover.moveTo(QPoint(500, 300), 0);
        QCOMPARE(popover.size(), before);
        QCOMPARE(popover.pos(), QPoint(500 - before.width(), 300 - before.height() / 2));
        const QSize withMargin = popover.sizeHint();
        QCOMPARE(withMargin, before + QSize(10, 0));
        popover.moveTo(QPoint(500, 300), 2);
        // The second call still sizes the window by the margin of side 0, which is why it is 10
        // wider than after the first.
        QCOMPARE(popover.size(), withMargin);
        QCOMPARE(popover.pos(), QPoint(500, 300 - withMargin.height() / 2));
    }

    void bubbleHasItsPointerOnTheChosenSide_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("opaque");
        QTest::addColumn<QPoint>("clear");
        // Height 101: the tip is at y 50, the base corners at y 30 and 70.
        QTest::newRow("left edge") << 2 << QPoint(3, 50) << QPoint(3, 5);
        QTest::newRow("left edge, near the base") << 2 << QPoint(14, 32) << QPoint(5, 30);
        // The image is 80 wide, so x 76 is as far from the right edge as x 3 is from the left.
        QTest::newRow("right edge") << 0 << QPoint(76, 50) << QPoint(76, 5);
        // Without a pointer the body reaches to the left edge, but the corner pixel stays clear.
        QTest::newRow("no pointer") << 1 << QPoint(3, 50) << QPoint(0, 0);
    }

    void bubbleHasItsPointerOnTheChosenSide()
    {
        QFETCH(int, side);
        QFETCH(QPoint, opaque);
        QFETCH(QPoint, clear);
        SizedPopover popover(QSize(80, 101));
        popover.moveTo(QPoint(400, 400), side);
        const QImage image = popover.grab().toImage();
        // Guards the pixel coordinates: they match the widget's own only if the picture is not
        // scaled.
        QCOMPARE(image.size(), QSize(80, 101));
        QCOMPARE(alphaAt(image, opaque.x(), opaque.y()), 255);
        QCOMPARE(alphaAt(image, clear.x(), clear.y()), 0);
        QCOMPARE(QColor(image.pixel(opaque)).rgb(),
                 popover.palette().color(QPalette::Window).rgb());
    }

    void showAtShowsAndKeepsThePlaceForOtherSides()
    {
        SizedPopover popover(QSize(120, 60));
        // ignoreMessage expects exactly one matching warning and fails the test if none comes, so
        // it is repeated before the second showAt.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("raise"));
        popover.showAt(QPoint(300, 300), 2);
        QVERIFY(popover.isVisible());
        QCOMPARE(popover.pos(), QPoint(300, 270));
        popover.hide();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("raise"));
        popover.showAt(QPoint(600, 600), 1);
        QVERIFY(popover.isVisible());
        // Side 1 ignores the new point (600, 600) and keeps the position and margin of the first
        // call.
        QCOMPARE(popover.pos(), QPoint(300, 270));
        QCOMPARE(popover.contentsMargins(), QMargins(10, 0, 0, 0));
    }
};

QTEST_MAIN(TestPopover)
#include "tst_popover.moc"
