/*
 * Checks that a TileSheet and the Tile given to setTile agree in both directions: the controls
 * show the tile's attribute bits and value, and an edit in a control lands in the tile at once.
 * Each test builds a fresh Sheet, loads a Tile from the stack, works the controls through box,
 * edge or value, and compares the tile's numbers. Expected attributes are sums of bits: Top 1,
 * Left 2, Right 4, Bottom 8, Deadly/Harmful 16, Collectible 32, Climbable 64 and Door/Exit 128.
 */
#include "editors/pixel/tilesheet.h"
#include "model/tile.h"
#include "widgets/checklist.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTest>

// The tile attribute sheet: loading writes nothing, every control writes its bits at once.
class TestTileSheet : public QObject
{
    Q_OBJECT

private:
    struct Sheet
    {
        Sheet()
        {
            sheet.resize(300, 240);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        }
        // Walks the form rows and returns the check box beside the first label with exactly this
        // text, or null if no row matches or the field is another kind of widget. Callers
        // dereference the result, so they must pass a label that the sheet really shows.
        QCheckBox* box(const QString& label)
        {
            auto* form = qobject_cast<QFormLayout*>(sheet.layout());
            for (int row = 0; row < form->rowCount(); ++row) {
                auto* text =
                    qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
                if (text && text->text() == label)
                    return qobject_cast<QCheckBox*>(
                        form->itemAt(row, QFormLayout::FieldRole)->widget());
            }
            return nullptr;
        }
        CheckList* edges() { return sheet.findChild<CheckList*>(); }
        QSpinBox* value() { return sheet.findChild<QSpinBox*>(); }
        // Finds an edge by its text in the checklist's model. Setting the check state on the
        // returned item changes the model directly, so no popup has to be opened.
        QStandardItem* edge(const QString& text)
        {
            auto* model = qobject_cast<QStandardItemModel*>(edges()->model());
            for (int i = 0; i < model->rowCount(); ++i) {
                if (model->item(i)->text() == text)
                    return model->item(i);
            }
            return nullptr;
        }
        TileSheet sheet;
    };

private slots:
    void loadingWritesNothing_data();
    void loadingWritesNothing();
    void edgeSummary_data();
    void edgeSummary();
    void checkBoxSetsItsBit();
    void edgeChangeRewritesAllEdges();
    void bigValueShowsClampedAndStays();
    void valueEditsTheTile();
    void anotherTileCutsOnlyTheSheetsConnections();
};

void TestTileSheet::loadingWritesNothing_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("none") << 0;
    QTest::newRow("all") << 255;
    // 0x95 is 128 + 16 + 4 + 1, so both check boxes compared below are on and Left is off.
    QTest::newRow("mixed") << 0x95;
}

void TestTileSheet::loadingWritesNothing()
{
    QFETCH(int, flags);
    Sheet s;
    // Loading a second tile with other numbers makes the controls move while a tile is attached. A
    // write caused by that would show in one of the two tiles.
    Tile first;
    first.setAttributes(0x5A);
    first.setValue(9);
    s.sheet.setTile(&first);
    Tile tile;
    tile.setAttributes(flags);
    tile.setValue(17);
    s.sheet.setTile(&tile);
    QCOMPARE(tile.attributes(), flags);
    QCOMPARE(tile.value(), 17);
    QCOMPARE(first.attributes(), 0x5A);
    QCOMPARE(first.value(), 9);
    QCOMPARE(s.box(QStringLiteral("Deadly/Harmful"))->isChecked(), bool(flags & 16));
    QCOMPARE(s.box(QStringLiteral("Door/Exit"))->isChecked(), bool(flags & 128));
    QCOMPARE(s.edge(QStringLiteral("Left"))->checkState() == Qt::Checked, bool(flags & 2));
    QCOMPARE(s.value()->value(), 17);
}

void TestTileSheet::edgeSummary_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("summary");
    QTest::newRow("all") << 15 << "All Sides";
    // 16 is no edge bit, so the summary must ignore it and count the tile as having no edges.
    QTest::newRow("none") << 16 << "Empty";
    QTest::newRow("top and left") << 3 << "Top, Left";
    QTest::newRow("right and bottom") << 12 << "Right, Bottom";
}

void TestTileSheet::edgeSummary()
{
    QFETCH(int, flags);
    Sheet s;
    Tile tile;
    tile.setAttributes(flags);
    s.sheet.setTile(&tile);
    QTEST(s.edges()->currentText(), "summary");
}

void TestTileSheet::checkBoxSetsItsBit()
{
    Sheet s;
    Tile tile;
    // The edge bits 1 and 4 must survive both clicks: 5 + 32 gives 37, and the second click leads
    // back to 5.
    tile.setAttributes(5);
    s.sheet.setTile(&tile);
    QCheckBox* collectible = s.box(QStringLiteral("Collectible"));
    QCOMPARE(collectible->toolTip(),
             QStringLiteral("Tile can be picked up/removed on contact with the player"));
    QTest::mouseClick(collectible, Qt::LeftButton);
    QCOMPARE(tile.attributes(), 37);
    QTest::mouseClick(collectible, Qt::LeftButton);
    QCOMPARE(tile.attributes(), 5);
}

void TestTileSheet::edgeChangeRewritesAllEdges()
{
    Sheet s;
    Tile tile;
    tile.setAttributes(15);
    s.sheet.setTile(&tile);
    // Taking Top off gives 15 - 1 = 14, then taking Right off gives 14 - 4 = 10, so the second
    // edit must start from the result of the first.
    s.edge(QStringLiteral("Top"))->setCheckState(Qt::Unchecked);
    QCOMPARE(tile.attributes(), 14);
    s.edge(QStringLiteral("Right"))->setCheckState(Qt::Unchecked);
    QCOMPARE(tile.attributes(), 10);
}

void TestTileSheet::bigValueShowsClampedAndStays()
{
    Sheet s;
    Tile tile;
    // 300 is more than the box can show. The box stops at 255, and that clamped number must not
    // flow back into the tile on loading.
    tile.setValue(300);
    s.sheet.setTile(&tile);
    QCOMPARE(s.value()->value(), 255);
    QCOMPARE(tile.value(), 300);
}

void TestTileSheet::valueEditsTheTile()
{
    Sheet s;
    Tile tile;
    s.sheet.setTile(&tile);
    s.value()->setFocus();
    // With the old text selected, the typed digits replace it instead of joining it.
    s.value()->selectAll();
    QTest::keyClicks(s.value(), QStringLiteral("42"));
    QCOMPARE(tile.value(), 42);
}

void TestTileSheet::anotherTileCutsOnlyTheSheetsConnections()
{
    Sheet s;
    Tile first;
    Tile second;
    s.sheet.setTile(&first);
    // The spies are connected before the second setTile. If the sheet dropped every connection of
    // its controls when changing tiles, the spies would go silent too and the counts below would
    // stay at 0.
    QSignalSpy toggled(s.box(QStringLiteral("Climbable")), &QCheckBox::toggled);
    QSignalSpy valued(s.value(), &QSpinBox::valueChanged);
    QSignalSpy edges(s.edges(), &CheckList::checkStateChanged);
    s.sheet.setTile(&second);
    s.box(QStringLiteral("Climbable"))->setChecked(true);
    s.value()->setValue(8);
    s.edge(QStringLiteral("Bottom"))->setCheckState(Qt::Checked);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(valued.count(), 1);
    QVERIFY(edges.count() >= 1);
    QCOMPARE(second.attributes(), 64 | 8);
    QCOMPARE(second.value(), 8);
    QCOMPARE(first.attributes(), 0);
    QCOMPARE(first.value(), 0);
}

QTEST_MAIN(TestTileSheet)
#include "tst_tilesheet.moc"
