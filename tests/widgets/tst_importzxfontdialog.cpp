/*
 * Checks a dialog that collects the settings for importing font data into a tile set: a file, a
 * start tile, two colours and a bank. Tests open it with show() on a tile set, drive its child
 * widgets with simulated input and read the accepted signal through a QSignalSpy. The signal
 * carries start tile, foreground, background, bank and file path, in that order. A set without
 * tiles must not open the dialog, and OK without a file must not emit.
 */
#include "model/palette.h"
#include "model/tileset.h"
#include "widgets/colourselector.h"
#include "widgets/importzxfontdialog.h"

#include "widgets/dialogtest.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace DialogTest;

namespace {
// Borrowed pointers to the dialog's children, valid as long as the dialog lives.
struct Fields
{
    QLineEdit* file;
    QPushButton* browse;
    QSpinBox* startTile;
    ColourSelector* colours;
    QSpinBox* bank;
    QFileDialog* fileDialog;
};

Fields fields(const ImportZXFontDialog& dialog)
{
    // Only direct children count, because the nested file dialog can have line edits and spin
    // boxes of its own. The start tile box must be created before the bank box for the indices to
    // fit; value() gives null where a box is absent.
    const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>(Qt::FindDirectChildrenOnly);
    return {dialog.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly),
            button(dialog, "..."),
            boxes.value(0),
            dialog.findChild<ColourSelector*>(),
            boxes.value(1),
            dialog.findChild<QFileDialog*>()};
}

// A tile set of `count` tiles on its own palette, deleted with the fixture.
struct Fixture
{
    // Parent of the palette and all tile sets, so it must be declared before palette, whose
    // initialiser uses it. Tests declare the fixture before the dialog, so the dialog is destroyed
    // while its tile set still exists.
    QObject owner;
    QPointer<Palette> palette = new Palette(&owner);

    QPointer<TileSet> tileSet(int count)
    {
        auto* set = new TileSet(count, &owner);
        set->setPalette(palette);
        return set;
    }
};

// Picks a file through "..." and the file dialog, as a user does.
void chooseFile(const ImportZXFontDialog& dialog, const QString& path)
{
    const Fields f = fields(dialog);
    QTest::mouseClick(f.browse, Qt::LeftButton);
    // Reached only if the click returns, so "..." must open the file dialog without blocking in a
    // nested loop.
    QVERIFY(f.fileDialog->isVisible());
    f.fileDialog->selectFile(path);
    // QFileDialog hides its accept(); the dialog answers through the virtual one.
    static_cast<QDialog*>(f.fileDialog)->accept();
    QVERIFY(!f.fileDialog->isVisible());
}

// Where a left press picks a cell of a 250-pixel selector: cells of 25 after a 50 indicator.
QPoint cellPosition(int position, int band)
{
    // The 12 and 10 land inside the cell, away from its edges. Position 5 in band 0 gives (50 +
    // 125 + 12, 10) = (187, 10).
    return QPoint(50 + position * 25 + 12, band * 24 + 10);
}
} // namespace

class TestImportZXFontDialog : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() before each test function and each data row, so every run finds a freshly
    // written font file. The file must exist, as the file dialog accepts existing files only.
    void init();
    void buildsItsFields();
    void nothingToImportIntoOpensNothing_data();
    void nothingToImportIntoOpensNothing();
    void startTileCoversTheSet_data();
    void startTileCoversTheSet();
    void noFileIsRefused();
    void browsedFileFillsFieldAndResult();
    void bankMovesBothPicks();
    void showingClearsOnlyTheFile();
    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();

private:
    QTemporaryDir m_dir;
    QString m_font;
};

void TestImportZXFontDialog::init()
{
    QVERIFY(m_dir.isValid());
    m_font = m_dir.filePath("font.ch8");
    // The QFile closes at the end of this function, which flushes the data before a test uses the
    // path.
    QFile file(m_font);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(768, '\x3c'));
}

void TestImportZXFontDialog::buildsItsFields()
{
    ImportZXFontDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import ZX Font Data"));
    const Fields f = fields(dialog);
    QVERIFY(f.file->isReadOnly());
    QCOMPARE(f.startTile->minimum(), 0);
    // The range before a tile set is known; show() narrows it to the set.
    QCOMPARE(f.startTile->maximum(), 256);
    QCOMPARE(f.bank->minimum(), 0);
    QCOMPARE(f.bank->maximum(), 15);
    QCOMPARE(f.colours->orientation(), Qt::Horizontal);
    QCOMPARE(f.colours->minimumWidth(), 250);
    QCOMPARE(f.colours->maximumWidth(), 250);
    // The selector's bank is one above the value in the bank box, which starts at 0.
    QCOMPARE(f.colours->bank(), 1);
    QCOMPARE(f.colours->foreIndex(), 7);
    QCOMPARE(f.colours->backIndex(), 0);
    QCOMPARE(f.fileDialog->parent(), &dialog);
    QCOMPARE(f.fileDialog->windowTitle(), QStringLiteral("Choose a file to import"));
    QCOMPARE(f.fileDialog->nameFilters(), QStringList{"Raw Data (*.bin *.raw *.ch8)"});
    QCOMPARE(f.fileDialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(f.fileDialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(f.fileDialog->defaultSuffix(), QStringLiteral("bin"));
}

void TestImportZXFontDialog::nothingToImportIntoOpensNothing_data()
{
    QTest::addColumn<bool>("null");
    QTest::newRow("no tile set") << true;
    // An empty set has no valid start tile: its last index would be 0 - 1 = -1.
    QTest::newRow("no tiles") << false;
}

void TestImportZXFontDialog::nothingToImportIntoOpensNothing()
{
    QFETCH(bool, null);
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    dialog.show(null ? QPointer<TileSet>() : fixture.tileSet(0));
    // Lets pending events run, so that a window opened from a queued call would be noticed too.
    QTest::qWait(20);
    QVERIFY(!dialog.isVisible());
    // The untouched range shows that the refused call changed nothing here.
    QCOMPARE(fields(dialog).startTile->maximum(), 256);
}

void TestImportZXFontDialog::startTileCoversTheSet_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("256 tiles") << 256;
    QTest::newRow("512 tiles") << 512;
    QTest::newRow("1 tile") << 1;
}

void TestImportZXFontDialog::startTileCoversTheSet()
{
    QFETCH(int, count);
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    dialog.show(fixture.tileSet(count));
    QVERIFY(waitShown(dialog));
    const Fields f = fields(dialog);
    QCOMPARE(f.startTile->minimum(), 0);
    // Tiles count from 0, so 512 tiles end at 511 and a single tile leaves 0 as the only choice.
    QCOMPARE(f.startTile->maximum(), count - 1);
    QCOMPARE(f.colours->palette(), fixture.palette);
}

void TestImportZXFontDialog::noFileIsRefused()
{
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ImportZXFontDialog::accepted);
    dialog.show(fixture.tileSet(256));
    QVERIFY(waitShown(dialog));
    // Read-only: typing leaves the field empty.
    QTest::keyClicks(fields(dialog).file, m_font);
    QCOMPARE(fields(dialog).file->text(), QString());
    pressOk(dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.error(), QStringLiteral("No file selected"));
    QCOMPARE(accepted.count(), 0);
}

void TestImportZXFontDialog::browsedFileFillsFieldAndResult()
{
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ImportZXFontDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &ImportZXFontDialog::accepted, order);
    dialog.show(fixture.tileSet(256));
    QVERIFY(waitShown(dialog));
    chooseFile(dialog, m_font);
    QCOMPARE(fields(dialog).file->text(), m_font);
    // Set after show(), which adapts the range of this box to the tile set.
    fields(dialog).startTile->setValue(32);
    pressOk(dialog);
    QCOMPARE(order, acceptedInOrder);
    const QList<QVariant> result = accepted.at(0);
    QCOMPARE(result.at(0).toInt(), 32);
    QCOMPARE(result.at(1).toInt(), 7);
    QCOMPARE(result.at(2).toInt(), 0);
    // The bank is reported as the box shows it, 0, and not as the selector's 1.
    QCOMPARE(result.at(3).toInt(), 0);
    QCOMPARE(result.at(4).toString(), m_font);
}

void TestImportZXFontDialog::bankMovesBothPicks()
{
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ImportZXFontDialog::accepted);
    dialog.show(fixture.tileSet(256));
    QVERIFY(waitShown(dialog));
    const Fields f = fields(dialog);
    f.bank->setValue(3);
    QCOMPARE(f.colours->bank(), 4);
    // Changing the bank keeps the place within it: bank 3 starts at 3 * 16 = 48, so picks 7 and 0
    // become 55 and 48.
    QCOMPARE(f.colours->foreIndex(), 55);
    QCOMPARE(f.colours->backIndex(), 48);
    // The left button picks the foreground and the right one the background. A band holds eight
    // colours, so these cells are 48 + 5 = 53 and 48 + 8 + 2 = 58.
    QTest::mousePress(f.colours, Qt::LeftButton, {}, cellPosition(5, 0));
    QTest::mouseRelease(f.colours, Qt::LeftButton, {}, cellPosition(5, 0));
    QTest::mousePress(f.colours, Qt::RightButton, {}, cellPosition(2, 1));
    QTest::mouseRelease(f.colours, Qt::RightButton, {}, cellPosition(2, 1));
    chooseFile(dialog, m_font);
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(1).toInt(), 53);
    QCOMPARE(accepted.at(0).at(2).toInt(), 58);
    QCOMPARE(accepted.at(0).at(3).toInt(), 3);
}

void TestImportZXFontDialog::showingClearsOnlyTheFile()
{
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ImportZXFontDialog::accepted);
    dialog.show(fixture.tileSet(256));
    QVERIFY(waitShown(dialog));
    Fields f = fields(dialog);
    chooseFile(dialog, m_font);
    f.startTile->setValue(100);
    f.bank->setValue(2);
    // Bank 2 starts at 32, so position 1 of the first band is colour 33.
    QTest::mouseClick(f.colours, Qt::LeftButton, {}, cellPosition(1, 0));
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);

    dialog.show(fixture.tileSet(64));
    QVERIFY(waitShown(dialog));
    QCOMPARE(f.file->text(), QString());
    // The earlier 100 lies beyond the last of 64 tiles, and QSpinBox pulls a value outside its new
    // range back to the limit.
    QCOMPARE(f.startTile->value(), 63);
    QCOMPARE(f.bank->value(), 2);
    QCOMPARE(f.colours->foreIndex(), 33);
    // Refusal here shows that the earlier path is really gone and not just hidden from the field.
    pressOk(dialog);
    QCOMPARE(dialog.error(), QStringLiteral("No file selected"));
    QCOMPARE(accepted.count(), 1);
}

void TestImportZXFontDialog::leavingEmitsNothing()
{
    QFETCH(Leave, how);
    Fixture fixture;
    ImportZXFontDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ImportZXFontDialog::accepted);
    dialog.show(fixture.tileSet(256));
    QVERIFY(waitShown(dialog));
    // With a file chosen OK would succeed, so the absence of a signal is due to leaving alone.
    chooseFile(dialog, m_font);
    leave(dialog, how);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
}

QTEST_MAIN(TestImportZXFontDialog)
#include "tst_importzxfontdialog.moc"
