/*
 * Exercises the tile export dialog through its own widgets: opening it for a tile set, choosing a
 * file, limiting the block range and pressing OK or leaving. fields() collects the widgets,
 * chooseFile() goes through the nested file dialog, and forceRange() creates a state that the
 * boxes normally prevent. Results are read from ExportDialog::accepted, which carries path, start
 * block, end block and the rotate flag. A test has to call open() and wait until the dialog is
 * shown before it uses the fields, because opening resets both ranges.
 */
#include "editors/pixel/exportdialog.h"

#include "dialogassets.h"
#include "widgets/dialogtest.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace DialogTest;
using TileEditor::ExportDialog;

namespace {
// Plain pointers to widgets that belong to the dialog, valid only while that dialog lives.
struct Fields
{
    QLineEdit* file;
    QPushButton* browse;
    QSpinBox* start;
    QSpinBox* end;
    QCheckBox* rotate;
    QFileDialog* fileDialog;
};

Fields fields(const QDialog& dialog)
{
    // Direct children only, because the nested file dialog brings widgets of its own, among them a
    // line edit. The boxes are told apart by their order, start first; value() gives null if one
    // is missing.
    const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>(Qt::FindDirectChildrenOnly);
    return {dialog.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly),
            button(dialog, "..."),
            boxes.value(0),
            boxes.value(1),
            withText<QCheckBox>(dialog, QStringLiteral("Rotate 90° counter clockwise")),
            dialog.findChild<QFileDialog*>()};
}

QPair<int, int> range(const QSpinBox* box)
{
    return {box->minimum(), box->maximum()};
}

// Picks a file the way the user does: "...", then the file dialog's own acceptance.
void chooseFile(const Fields& f, const QString& path)
{
    // The checks in this helper return from the helper alone, so after a failure the calling test
    // still runs on.
    QTest::mouseClick(f.browse, Qt::LeftButton);
    QTRY_VERIFY(f.fileDialog->isVisible());
    QCOMPARE(f.fileDialog->windowModality(), Qt::WindowModal);
    // Typed, as selectFile() leaves a focused name field alone.
    auto* name = f.fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The name belongs to the inside of Qt's own file dialog, so this check fails first if the
    // dialog is built differently.
    QVERIFY(name);
    name->setText(path);
    // QFileDialog hides its accept(); the dialog answers through the virtual one.
    static_cast<QDialog*>(f.fileDialog)->accept();
    QVERIFY(!f.fileDialog->isVisible());
}

// A start above the end, which the boxes themselves never let the user reach.
void forceRange(const Fields& f, int start, int end)
{
    // Blocked signals keep the dialog from correcting the values. The ranges are widened before
    // the values are set, since setValue() clamps to the current range and could turn 10 and 5
    // into something else.
    const QSignalBlocker startBlocker(f.start);
    const QSignalBlocker endBlocker(f.end);
    f.start->setRange(1, 512);
    f.end->setRange(1, 512);
    f.start->setValue(start);
    f.end->setValue(end);
}
} // namespace

class TestExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void buildsFormAndFileDialog();
    void openOffersWholeSet_data();
    void openOffersWholeSet();
    void openNeedsLiveSetWithTiles_data();
    void openNeedsLiveSetWithTiles();
    void startNeverStaysAboveEnd_data();
    void startNeverStaysAboveEnd();
    void reopeningResetsBothRanges();
    void rotateFollowsChosenSuffix_data();
    void rotateFollowsChosenSuffix();
    void typedPathIsSentAsTyped();
    void checksInOrder_data();
    void checksInOrder();
    void secondExportOffersFile();
    void tileSetGoneWhileOpen();
    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();
};

void TestExportDialog::buildsFormAndFileDialog()
{
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Tiles"));
    for (const char* label : {"Export Tiles", "File", "Start Block", "End Block"})
        QVERIFY2(withText<QLabel>(dialog, label), label);
    QCOMPARE(f.file->placeholderText(), QStringLiteral("Select a file to export..."));
    QVERIFY(!f.file->isReadOnly());
    QVERIFY(f.browse);
    // Until a tile set is opened, both boxes offer the full 1 to 512.
    QCOMPARE(range(f.start), qMakePair(1, 512));
    QCOMPARE(f.start->value(), 1);
    QCOMPARE(range(f.end), qMakePair(1, 512));
    QCOMPARE(f.end->value(), 512);
    QVERIFY(f.rotate);
    QVERIFY(!f.rotate->isEnabled());
    QVERIFY(!f.rotate->isChecked());

    QVERIFY(f.fileDialog);
    QCOMPARE(f.fileDialog->parent(), &dialog);
    QCOMPARE(f.fileDialog->windowTitle(), QStringLiteral("Export Tile Data"));
    QCOMPARE(f.fileDialog->nameFilters(), (QStringList{"Tile data (*.nxt)", "Blocks (*.bin)"}));
    QCOMPARE(f.fileDialog->defaultSuffix(), QStringLiteral("nxt"));
    QCOMPARE(f.fileDialog->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(!f.fileDialog->isVisible());
}

void TestExportDialog::openOffersWholeSet_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("256 tiles") << 256;
    QTest::newRow("512 tiles") << 512;
    QTest::newRow("one tile") << 1;
}

void TestExportDialog::openOffersWholeSet()
{
    QFETCH(int, count);
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    // Leaves a ticked box behind as an earlier export would. Opening must clear the tick but keep
    // the box enabled.
    f.rotate->setEnabled(true);
    f.rotate->setChecked(true);
    dialog.open(assets.tileSet("Cave", count));
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(f.start->value(), 1);
    QCOMPARE(f.end->value(), count);
    QCOMPARE(range(f.start), qMakePair(1, count));
    QCOMPARE(range(f.end), qMakePair(1, count));
    QVERIFY(!f.rotate->isChecked());
    QVERIFY(f.rotate->isEnabled());
}

void TestExportDialog::openNeedsLiveSetWithTiles_data()
{
    // The rows only name the case: the set itself needs the DialogAssets object, which lives in
    // the test.
    QTest::addColumn<QString>("which");
    QTest::newRow("null") << "null";
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("no tiles") << "empty";
}

void TestExportDialog::openNeedsLiveSetWithTiles()
{
    QFETCH(QString, which);
    DialogAssets assets;
    QPointer<TileSet> set;
    if (which == "deleted") {
        set = assets.tileSet("Gone");
        // The QPointer becomes null with this delete, so the dialog is handed a set that existed
        // once and is gone.
        delete set.data();
    } else if (which == "empty") {
        set = assets.tileSet("Empty", 0);
    }
    ExportDialog dialog(nullptr);
    dialog.open(set);
    // A dialog that stays closed gives no event to wait for, so the test allows a short time in
    // which it could wrongly appear.
    QTest::qWait(50);
    QVERIFY(!dialog.isVisible());
    // Still the range from construction: a refused open() does not touch the boxes.
    QCOMPARE(range(fields(dialog).end), qMakePair(1, 512));
}

void TestExportDialog::startNeverStaysAboveEnd_data()
{
    // endFirst names the box that is set first; the second value then goes to the other box and
    // may cross it.
    QTest::addColumn<bool>("endFirst");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // With the end at 100, a start of 150 is pulled back to 100. The box being changed gives way,
    // not the other one.
    QTest::newRow("start raised above end") << true << 100 << 150 << 100 << 100;
    QTest::newRow("start below end") << true << 100 << 60 << 60 << 100;
    QTest::newRow("end lowered below start") << false << 50 << 20 << 50 << 50;
    QTest::newRow("end above start") << false << 50 << 200 << 50 << 200;
}

void TestExportDialog::startNeverStaysAboveEnd()
{
    QFETCH(bool, endFirst);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, start);
    QFETCH(int, end);
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    QSpinBox* firstBox = endFirst ? f.end : f.start;
    QSpinBox* secondBox = endFirst ? f.start : f.end;
    QSignalSpy secondChanges(secondBox, &QSpinBox::valueChanged);
    firstBox->setValue(first);
    secondBox->setValue(second);
    QCOMPARE(f.start->value(), start);
    QCOMPARE(f.end->value(), end);
    // The pull-back itself emits nothing.
    QCOMPARE(secondChanges.count(), 1);
    // The single signal carries the value as entered. In the first row that is 150, although the
    // box ends at 100: the box accepts 150, reports it, and only then is its range narrowed
    // without a signal. A range narrowed in advance would have reported 100.
    QCOMPARE(secondChanges.at(0).at(0).toInt(), second);

    // Rows whose values end apart have no limit to test with the keys.
    if (start != end)
        return;
    // At the other box's value the arrow keys stop too.
    QTest::keyClick(endFirst ? f.start : f.end, endFirst ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(f.start->value(), start);
    QCOMPARE(f.end->value(), end);
}

void TestExportDialog::reopeningResetsBothRanges()
{
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    f.end->setValue(60);
    f.start->setValue(50);
    // A box's range is narrowed when that box itself changes. Setting the start to 50 caps it at
    // the end's 60, while the end's minimum stays 1 until the end changes too; setting the end to
    // 55 then raises that minimum to 50.
    QCOMPARE(range(f.start), qMakePair(1, 60));
    QCOMPARE(range(f.end), qMakePair(1, 256));
    f.end->setValue(55);
    QCOMPARE(range(f.end), qMakePair(50, 256));
    leave(dialog, Leave::Cancel);

    // The second set is smaller, yet the start's limit has to grow from 60 to 128 and the end's
    // minimum has to drop from 50 to 1.
    dialog.open(assets.tileSet("Sky", 128));
    QVERIFY(waitShown(dialog));
    QCOMPARE(f.start->value(), 1);
    QCOMPARE(f.end->value(), 128);
    QCOMPARE(range(f.start), qMakePair(1, 128));
    QCOMPARE(range(f.end), qMakePair(1, 128));
}

void TestExportDialog::rotateFollowsChosenSuffix_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("checkAfterFirst");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("rotate");
    QTest::newRow("bin") << QStringList{"tiles.bin"} << false << true << false;
    QTest::newRow("bin, checked") << QStringList{"tiles.bin"} << true << true << true;
    // The suffix is compared without regard to case.
    QTest::newRow("upper-case BIN") << QStringList{"TILES.BIN"} << true << true << true;
    QTest::newRow("nxt") << QStringList{"tiles.nxt"} << false << false << false;
    // Choosing .nxt only disables the box. The tick made for the .bin file stays and is still sent
    // as true.
    QTest::newRow("bin checked, then nxt")
        << QStringList{"tiles.bin", "tiles.nxt"} << true << false << true;
    QTest::newRow("nxt, then bin")
        << QStringList{"tiles.nxt", "blocks.bin"} << false << true << false;
}

void TestExportDialog::rotateFollowsChosenSuffix()
{
    QFETCH(QStringList, files);
    QFETCH(bool, checkAfterFirst);
    QFETCH(bool, enabled);
    QFETCH(bool, rotate);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    // This is the dialog's own signal with four arguments. It hides QDialog::accepted, which has
    // none, so the class name decides which one is watched.
    QSignalSpy accepted(&dialog, &ExportDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &ExportDialog::accepted, order);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    for (int i = 0; i < files.size(); ++i) {
        chooseFile(f, folder.filePath(files.at(i)));
        if (i == 0 && checkAfterFirst)
            click(f.rotate);
    }
    QCOMPARE(f.rotate->isEnabled(), enabled);
    QCOMPARE(f.rotate->isChecked(), rotate);
    QCOMPARE(f.file->text(), folder.filePath(files.last()));
    // The start is set first, so the end is then limited to 3 and above, and 9 fits.
    f.start->setValue(3);
    f.end->setValue(9);
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    const QList<QVariant> result = accepted.at(0);
    QCOMPARE(result.at(0).toString(), folder.filePath(files.last()));
    QCOMPARE(result.at(1).toInt(), 3);
    QCOMPARE(result.at(2).toInt(), 9);
    QCOMPARE(result.at(3).toBool(), rotate);
    QCOMPARE(order, acceptedInOrder);
}

void TestExportDialog::typedPathIsSentAsTyped()
{
    QTemporaryDir folder;
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &ExportDialog::accepted);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    // Choosing a .bin file is what enables the rotate box, which the click then needs.
    chooseFile(f, folder.filePath("first.bin"));
    click(f.rotate);
    f.file->clear();
    QTest::keyClicks(f.file, "out/blocks");
    // The typed path has no suffix, yet the box keeps the state it got from the chosen file:
    // typing does not evaluate it again.
    QVERIFY(f.rotate->isEnabled());
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    // No default suffix is appended; nxt is a setting of the file dialog, which typed text does
    // not pass through.
    QCOMPARE(accepted.at(0).at(0).toString(), QStringLiteral("out/blocks"));
    QCOMPARE(accepted.at(0).at(1).toInt(), 1);
    QCOMPARE(accepted.at(0).at(2).toInt(), 256);
    QCOMPARE(accepted.at(0).at(3).toBool(), true);
}

void TestExportDialog::checksInOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file") << "" << 1 << 256 << "Please choose a file!";
    // Both faults at once: the missing file has to be reported before the range.
    QTest::newRow("no file, start above end") << "" << 10 << 5 << "Please choose a file!";
    QTest::newRow("start above end")
        << "tiles.bin" << 10 << 5 << "The starting block is greater than then end block!";
    // Equal blocks are a valid range of one block. The empty error marks a row that must be
    // accepted.
    QTest::newRow("start at end") << "tiles.bin" << 7 << 7 << "";
}

void TestExportDialog::checksInOrder()
{
    QFETCH(QString, file);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, error);
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(f.file, file);
    // Comes after open(), which would reset the forced values.
    forceRange(f, start, end);
    if (error.isEmpty()) {
        QSignalSpy accepted(&dialog, &ExportDialog::accepted);
        pressOk(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(accepted.count(), 1);
        return;
    }
    expectRefusal(dialog, &ExportDialog::accepted, error);
    // A refusal leaves the user's entries as they were, so they can be corrected.
    QCOMPARE(f.file->text(), file);
    QCOMPARE(f.start->value(), start);
    QCOMPARE(f.end->value(), end);
}

void TestExportDialog::secondExportOffersFile()
{
    QTemporaryDir folder;
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &ExportDialog::accepted);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    chooseFile(f, folder.filePath("blocks.bin"));
    click(f.rotate);
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);

    dialog.open(assets.tileSet("Sky", 64));
    QVERIFY(waitShown(dialog));
    // The path and the enabled rotate box carry over from the first export, while the tick is
    // cleared.
    QCOMPARE(f.file->text(), folder.filePath("blocks.bin"));
    QVERIFY(f.rotate->isEnabled());
    QVERIFY(!f.rotate->isChecked());
    QCOMPARE(dialog.error(), QString());
    pressOk(dialog);
    QCOMPARE(accepted.count(), 2);
    // The end block follows the new set's 64 tiles, not the 256 of the first.
    QCOMPARE(accepted.at(1).at(2).toInt(), 64);
    QCOMPARE(accepted.at(1).at(3).toBool(), false);
}

void TestExportDialog::tileSetGoneWhileOpen()
{
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &ExportDialog::accepted);
    // Watches the plain dialog signal beside the export signal, to tell closing from exporting.
    QSignalSpy closed(&dialog, &QDialog::accepted);
    QPointer<TileSet> set = assets.tileSet("Cave", 100);
    dialog.open(set);
    QVERIFY(waitShown(dialog));
    delete set.data();
    f.start->setValue(20);
    f.end->setValue(40);
    // The upper limit is still 100 after the set is deleted, so the boxes work from the count
    // taken at open() and not from the set.
    QCOMPARE(range(f.end), qMakePair(20, 100));
    // 10 is below the minimum of 20 set by the previous change, so the box clamps it directly.
    f.end->setValue(10);
    QCOMPARE(f.end->value(), 20);
    QCOMPARE(range(f.end), qMakePair(20, 100));
    // No file was entered either, yet the dialog closes instead of asking for one: the missing set
    // is handled before the file check. It closes as accepted but sends no export.
    pressOk(dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(closed.count(), 1);
}

void TestExportDialog::leavingEmitsNothing()
{
    QFETCH(DialogTest::Leave, how);
    DialogAssets assets;
    ExportDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ExportDialog::accepted);
    dialog.open(assets.tileSet("Cave", 256));
    QVERIFY(waitShown(dialog));
    // With a path filled in, OK would export, so a silent dialog can only be due to the way it was
    // left.
    QTest::keyClicks(fields(dialog).file, "tiles.nxt");
    leave(dialog, how);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
}

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
