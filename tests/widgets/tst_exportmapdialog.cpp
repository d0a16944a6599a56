/*
 * Checks a modal dialog with three check boxes that choose what to export. Most tests run it
 * through exec() and answer it from a callback inside its event loop, then compare the dialog code
 * and the three export accessors with what was clicked. OK with no box checked must be refused
 * with an error and leave the dialog running.
 */
#include "widgets/exportmapdialog.h"

#include "widgets/dialogtest.h"

#include <QCheckBox>
#include <QTimer>

using namespace DialogTest;

namespace {
QCheckBox* box(const QDialog& dialog, const QString& text)
{
    return withText<QCheckBox>(dialog, text);
}

// Runs the dialog with exec(), as the map page does, answering it from inside the loop.
int execAnswered(ExportMapDialog& dialog, const std::function<void()>& answer)
{
    // Queued before exec() blocks, the zero timer fires once the dialog's loop runs. The answer
    // has to close the dialog in the end, otherwise exec() does not return.
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}
} // namespace

class TestExportMapDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsWithNothingChosen();
    void chosenBoxesAreReported_data();
    void chosenBoxesAreReported();
    void okWithNothingChosenStaysOpen();
    // QTest calls the _data function first and then runs the test once for each row. The rows must
    // supply the "how" column of type Leave that the test fetches.
    void leavingEndsTheExport_data() { addLeaveRows(); }
    void leavingEndsTheExport();
};

void TestExportMapDialog::startsWithNothingChosen()
{
    ExportMapDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Map Data"));
    QCOMPARE(dialog.contentsMargins(), QMargins());
    // The indices below depend on the order in which the dialog creates its boxes.
    const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(0)->text(), QStringLiteral("Export Map Data"));
    QCOMPARE(boxes.at(1)->text(), QStringLiteral("Export Tile Data"));
    QCOMPARE(boxes.at(2)->text(), QStringLiteral("Export Palette Data"));
    for (QCheckBox* each : boxes)
        QVERIFY(!each->isChecked());
    QVERIFY(!dialog.exportMap());
    QVERIFY(!dialog.exportTiles());
    QVERIFY(!dialog.exportPalette());
}

void TestExportMapDialog::chosenBoxesAreReported_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("map") << QStringList{"Export Map Data"};
    QTest::newRow("tiles") << QStringList{"Export Tile Data"};
    QTest::newRow("palette") << QStringList{"Export Palette Data"};
    QTest::newRow("all") << QStringList{"Export Map Data", "Export Tile Data",
                                        "Export Palette Data"};
}

void TestExportMapDialog::chosenBoxesAreReported()
{
    QFETCH(QStringList, chosen);
    ExportMapDialog dialog(nullptr);
    const int result = execAnswered(dialog, [&] {
        for (const QString& text : chosen)
            click(box(dialog, text));
        pressOk(dialog);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // Each accessor is checked in every row, so the "tiles" row also proves that map and palette
    // stay false.
    QCOMPARE(dialog.exportMap(), chosen.contains("Export Map Data"));
    QCOMPARE(dialog.exportTiles(), chosen.contains("Export Tile Data"));
    QCOMPARE(dialog.exportPalette(), chosen.contains("Export Palette Data"));
}

void TestExportMapDialog::okWithNothingChosenStaysOpen()
{
    ExportMapDialog dialog(nullptr);
    bool stayedOpen = false;
    QString error;
    // The callback only records what it sees. A failing QVERIFY in it would return from the lambda
    // alone and leave exec() waiting, so the checks come after the loop has ended.
    const int result = execAnswered(dialog, [&] {
        pressOk(dialog);
        stayedOpen = dialog.isVisible();
        error = dialog.error();
        // A second refusal must not wedge the dialog: the choice and OK that follow still succeed.
        pressOk(dialog);
        click(box(dialog, "Export Tile Data"));
        pressOk(dialog);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(error, QStringLiteral("At least one option must be chosen"));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dialog.exportTiles());
}

void TestExportMapDialog::leavingEndsTheExport()
{
    QFETCH(Leave, how);
    ExportMapDialog dialog(nullptr);
    const int result = execAnswered(dialog, [&] {
        click(box(dialog, "Export Map Data"));
        leave(dialog, how);
    });
    // A box is checked at this point, so the result depends on how the dialog was left and not on
    // the choice.
    QCOMPARE(result, int(QDialog::Rejected));
}

QTEST_MAIN(TestExportMapDialog)
#include "tst_exportmapdialog.moc"
