/*
 * Checks the dialog that asks for a new map size and an anchor. setSize puts in the current size
 * before open, the spin boxes and the grid of arrows change the answer, and size() and anchor()
 * read it back. OK is refused when the size breaks a limit, and the same showing then stays open
 * for another try. The helpers find widgets by content and position, so a changed layout can break
 * them.
 */
#include "widgets/resizemapdialog.h"
#include "widgets/themediconengine.h"

#include "widgets/dialogtest.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>

using namespace DialogTest;

namespace {
// Borrowed pointers to the dialog's children, valid only while the dialog lives. A pointer is null
// if its widget was not found.
struct Fields
{
    QLabel* currentWidth;
    QLabel* currentHeight;
    QSpinBox* width;
    QSpinBox* height;
};

// The labels and spin boxes in row order (the header and error labels have no digits).
Fields fields(const ResizeMapDialog& dialog)
{
    QList<QLabel*> numbers;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        bool number = false;
        // A text that is no whole number sets the flag to false. Both size labels must therefore
        // show a number, "0" included, when this runs.
        label->text().toInt(&number);
        if (number)
            numbers << label;
    }
    const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
    // Width is taken to come before height, and value() gives null where a widget is missing.
    return {numbers.value(0), numbers.value(1), boxes.value(0), boxes.value(1)};
}

// The first grid layout with an item in the cell decides. If that item is no button the result is
// null, and later grids are not tried.
QAbstractButton* anchorButton(const ResizeMapDialog& dialog, int row, int column)
{
    for (QGridLayout* grid : dialog.findChildren<QGridLayout*>()) {
        if (QLayoutItem* item = grid->itemAtPosition(row, column))
            return qobject_cast<QAbstractButton*>(item->widget());
    }
    return nullptr;
}

// Icons have no equality operator, so they are compared as pictures at the size the buttons use.
QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage();
}
} // namespace

class TestResizeMapDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyOnTheCentre();
    void anchorGridHoldsNineArrows_data();
    void anchorGridHoldsNineArrows();
    void untouchedAcceptanceKeepsMapSize();
    void anchorSurvivesNextShowing();
    void spinBoxesStayInRange();
    void sizeLimit_data();
    void sizeLimit();
    void leavingChangesNothing_data() { addLeaveRows(); }
    void leavingChangesNothing();
};

void TestResizeMapDialog::startsEmptyOnTheCentre()
{
    ResizeMapDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Resize Map"));
    QCOMPARE(dialog.contentsMargins(), QMargins());
    const Fields f = fields(dialog);
    QCOMPARE(f.currentWidth->text(), QStringLiteral("0"));
    QCOMPARE(f.currentHeight->text(), QStringLiteral("0"));
    QCOMPARE(f.width->minimum(), 1);
    QCOMPARE(f.width->maximum(), 65535);
    QCOMPARE(f.height->minimum(), 1);
    QCOMPARE(f.height->maximum(), 65535);
    // The anchor is a sum of Qt alignment flags: 132 is AlignHCenter, 4, plus AlignVCenter, 128.
    QCOMPARE(int(dialog.anchor()), 132);
    QVERIFY(anchorButton(dialog, 1, 1)->isChecked());
}

void TestResizeMapDialog::anchorGridHoldsNineArrows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("anchor");
    // The column adds 1 for left, 4 for centre or 2 for right, and the row 32 for top, 128 for
    // centre or 64 for bottom. The north-west arrow gives 32 + 1 = 33.
    QTest::newRow("NW") << 0 << 0 << ":Arrow/NW" << 33;
    QTest::newRow("N") << 0 << 1 << ":Arrow/N" << 36;
    QTest::newRow("NE") << 0 << 2 << ":Arrow/NE" << 34;
    QTest::newRow("W") << 1 << 0 << ":Arrow/W" << 129;
    QTest::newRow("Centre") << 1 << 1 << ":Arrow/Centre" << 132;
    QTest::newRow("E") << 1 << 2 << ":Arrow/E" << 130;
    QTest::newRow("SW") << 2 << 0 << ":Arrow/SW" << 65;
    QTest::newRow("S") << 2 << 1 << ":Arrow/S" << 68;
    QTest::newRow("SE") << 2 << 2 << ":Arrow/SE" << 66;
}

void TestResizeMapDialog::anchorGridHoldsNineArrows()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, icon);
    QFETCH(int, anchor);
    ResizeMapDialog dialog(nullptr);
    dialog.setSize(QSize(40, 32));
    dialog.open();
    QVERIFY(waitShown(dialog));
    QAbstractButton* button = anchorButton(dialog, row, column);
    QVERIFY(button);
    QVERIFY(button->text().isEmpty());
    QCOMPARE(button->size(), QSize(32, 32));
    QCOMPARE(button->iconSize(), QSize(32, 32));
    QVERIFY(!button->icon().isNull());
    QCOMPARE(picture(button->icon()), picture(themedIcon(icon)));
    QCOMPARE(button->group()->id(button), anchor);

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(int(dialog.anchor()), anchor);
    QCOMPARE(button->group()->checkedButton(), button);
}

void TestResizeMapDialog::untouchedAcceptanceKeepsMapSize()
{
    ResizeMapDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.setSize(QSize(40, 32));
    const Fields f = fields(dialog);
    QCOMPARE(f.currentWidth->text(), QStringLiteral("40"));
    QCOMPARE(f.currentHeight->text(), QStringLiteral("32"));
    dialog.open();
    QVERIFY(waitShown(dialog));
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!dialog.isVisible());
    // size() is the chosen map size here, not that of the window. An untouched OK must hand back
    // what setSize put in.
    QCOMPARE(dialog.size(), QSize(40, 32));
    QCOMPARE(int(dialog.anchor()), 132);
}

void TestResizeMapDialog::anchorSurvivesNextShowing()
{
    ResizeMapDialog dialog(nullptr);
    dialog.setSize(QSize(40, 32));
    dialog.open();
    QVERIFY(waitShown(dialog));
    QTest::mouseClick(anchorButton(dialog, 2, 2), Qt::LeftButton);
    fields(dialog).width->setValue(80);
    pressOk(dialog);
    QCOMPARE(dialog.size(), QSize(80, 32));

    // A new setSize must fill in the size but keep the anchor chosen last time.
    dialog.setSize(QSize(80, 32));
    dialog.open();
    QVERIFY(waitShown(dialog));
    QVERIFY(anchorButton(dialog, 2, 2)->isChecked());
    QVERIFY(!anchorButton(dialog, 1, 1)->isChecked());
    pressOk(dialog);
    QCOMPARE(int(dialog.anchor()), 66);
    QCOMPARE(dialog.anchor(), Qt::AlignBottom | Qt::AlignRight);
}

void TestResizeMapDialog::spinBoxesStayInRange()
{
    ResizeMapDialog dialog(nullptr);
    dialog.setSize(QSize(40, 32));
    dialog.open();
    QVERIFY(waitShown(dialog));
    QSpinBox* width = fields(dialog).width;
    // A key that would leave the range is refused.
    const QList<std::pair<QString, int>> typing = {{"0", 40}, {"65536", 6553}, {"65535", 65535}};
    for (const auto& [typed, value] : typing) {
        // Selecting all makes the keys replace the old text. In "65536" the last 6 would pass
        // 65535, so 6553 remains; a single "0" lies below the minimum of 1 and leaves 40.
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, typed);
        width->clearFocus();
        QCOMPARE(width->value(), value);
    }
    // A value set from code is not refused when out of range but moved to the nearest bound.
    width->setValue(0);
    QCOMPARE(width->value(), 1);
    width->setValue(70000);
    QCOMPARE(width->value(), 65535);
}

void TestResizeMapDialog::sizeLimit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1 x 1") << QSize(1, 1) << true;
    // 9999 x 1677 is 16,768,323 cells, just under the limit, 4096 x 4096 is exactly 16,777,216,
    // and 9999 x 1678 is 16,778,322, just over. The rows with 10000 have few cells and fail by
    // their side alone. The cell count of 65535 x 65535 is more than a signed 32-bit number can
    // hold.
    QTest::newRow("9999 x 1677") << QSize(9999, 1677) << true;
    QTest::newRow("4096 x 4096") << QSize(4096, 4096) << true;
    QTest::newRow("10000 x 1") << QSize(10000, 1) << false;
    QTest::newRow("1 x 10000") << QSize(1, 10000) << false;
    QTest::newRow("9999 x 1678") << QSize(9999, 1678) << false;
    QTest::newRow("65535 x 65535") << QSize(65535, 65535) << false;
}

void TestResizeMapDialog::sizeLimit()
{
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    ResizeMapDialog dialog(nullptr);
    QSignalSpy spy(&dialog, &QDialog::accepted);
    dialog.setSize(QSize(40, 32));
    dialog.open();
    QVERIFY(waitShown(dialog));
    // The window's own size needs the qualified call, since dialog.size() is the map size. It is
    // taken before the error appears, to see the window grow for it.
    const QSize plain = dialog.QWidget::size();
    const Fields f = fields(dialog);
    f.width->setValue(size.width());
    f.height->setValue(size.height());
    pressOk(dialog);
    QCOMPARE(spy.count(), accepted ? 1 : 0);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.size(), size);
    if (!accepted) {
        QCOMPARE(dialog.error(), QStringLiteral("A map can have at most 9999 cells a side and "
                                                "16,777,216 cells in all"));
        QVERIFY(dialog.QWidget::size().height() > plain.height());
        QCOMPARE(f.currentWidth->text(), QStringLiteral("40"));
        // Put right, the same showing accepts.
        f.width->setValue(64);
        f.height->setValue(64);
        pressOk(dialog);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(dialog.size(), QSize(64, 64));
    }
}

void TestResizeMapDialog::leavingChangesNothing()
{
    QFETCH(Leave, how);
    ResizeMapDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.setSize(QSize(40, 32));
    dialog.open();
    QVERIFY(waitShown(dialog));
    // A width that OK would refuse must not hinder leaving, and the next setSize must replace it.
    fields(dialog).width->setValue(10000);
    leave(dialog, how);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
    dialog.setSize(QSize(50, 60));
    QCOMPARE(dialog.size(), QSize(50, 60));
}

QTEST_MAIN(TestResizeMapDialog)
#include "tst_resizemapdialog.moc"
