/*
 * Drives the New Image dialog as a user would and checks what its accepted signal reports: name,
 * image mode and palette id, in that order. The usual test finds the inputs through fields(),
 * opens the dialog with a list of palettes, waits until it is shown, fills in the form and then
 * presses OK or leaves. A signal spy holds the result. The constructor builds the form, but the
 * palette list is filled anew by each open().
 */
#include "editors/pixel/imagedialog.h"

#include "dialogassets.h"
#include "widgets/dialogtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace DialogTest;

namespace {
// Pointers to inputs that belong to the dialog, so they are valid only while it lives.
struct Fields
{
    QLineEdit* name;
    QComboBox* resolution;
    QComboBox* palettes;
};

// The two combo boxes are told apart only by their order among the dialog's children, resolution
// first; swapping them in the dialog mixes them up here. value() gives null for a missing box
// instead of asserting.
Fields fields(const QDialog& dialog)
{
    const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
    return {dialog.findChild<QLineEdit*>(), boxes.value(0), boxes.value(1)};
}
} // namespace

class TestImageDialog : public QObject
{
    Q_OBJECT

private slots:
    void buildsForm();
    void paletteChoiceGivesId_data();
    void paletteChoiceGivesId();
    void resolutionGivesMode_data();
    void resolutionGivesMode();
    void emptyNameIsRefused();
    void secondOpeningKeepsOnlyResolution();
    // The shared helper fills the table, including the column that the test fetches as how.
    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();
};

void TestImageDialog::buildsForm()
{
    ImageDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Image"));
    for (const char* label : {"New Image", "Name", "Resolution", "Use Palette"})
        QVERIFY2(withText<QLabel>(dialog, label), label);
    QCOMPARE(f.name->placeholderText(), QStringLiteral("Enter a name..."));
    QCOMPARE(entries(f.resolution), (QStringList{"256x192 256 colours", "320x256 256 colours",
                                                 "640x256 16 colours", "128x96 256 colours"}));
    // Each resolution carries its row number as item data, so moving an entry means renumbering
    // too.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.resolution->itemData(i).toInt(), i);
    QCOMPARE(f.resolution->currentIndex(), 0);
}

// The first two entries of the box are fixed and have fixed ids. Palettes follow from row 2, so
// choice 3 with Sky and Sea means palettes.at(1), which is Sea.
void TestImageDialog::paletteChoiceGivesId_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("choice");
    // The id expected, or empty for the id of palette choice - 2.
    QTest::addColumn<QString>("fixedId");
    QTest::newRow("no palettes, new")
        << QStringList() << 0 << "{00000000-0000-0000-0000-000000000000}";
    QTest::newRow("no palettes, Next colours")
        << QStringList() << 1 << "{00000000-0000-0000-0000-000000000001}";
    QTest::newRow("palettes, new")
        << QStringList{"Sky", "Sea"} << 0 << "{00000000-0000-0000-0000-000000000000}";
    QTest::newRow("first palette") << QStringList{"Sky", "Sea"} << 2 << "";
    QTest::newRow("last palette") << QStringList{"Sky", "Sea"} << 3 << "";
}

void TestImageDialog::paletteChoiceGivesId()
{
    QFETCH(QStringList, names);
    QFETCH(int, choice);
    QFETCH(QString, fixedId);
    DialogAssets assets;
    const QList<QPointer<Palette>> palettes = assets.palettes(names);
    ImageDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &ImageDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &ImageDialog::accepted, order);
    dialog.open(palettes);
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(entries(f.palettes),
             QStringList({"* Create a new empty palette", "* Default Next colours"}) + names);
    // The fixed entries carry no item data, so their ids cannot come from there.
    QVERIFY(!f.palettes->itemData(0).isValid());
    QVERIFY(!f.palettes->itemData(1).isValid());
    QCOMPARE(f.palettes->currentIndex(), 0);
    QTest::keyClicks(f.name, "Title");
    f.palettes->setCurrentIndex(choice);
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).toString(), QStringLiteral("Title"));
    // A palette's id is known only once the palette exists, so the table leaves it empty and it is
    // looked up here.
    const QUuid expected = fixedId.isEmpty() ? palettes.at(choice - 2)->id() : QUuid(fixedId);
    QCOMPARE(accepted.at(0).at(2).toUuid(), expected);
    QCOMPARE(order, acceptedInOrder);
}

void TestImageDialog::resolutionGivesMode_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Brimlark::ImageMode>("mode");
    QTest::newRow("256x192") << "256x192 256 colours" << Brimlark::Layer2_256x192;
    QTest::newRow("320x256") << "320x256 256 colours" << Brimlark::Layer2_320x256;
    QTest::newRow("640x256") << "640x256 16 colours" << Brimlark::Layer2_640x256;
    QTest::newRow("128x96") << "128x96 256 colours" << Brimlark::LoRes_128x96;
}

void TestImageDialog::resolutionGivesMode()
{
    QFETCH(QString, entry);
    QFETCH(Brimlark::ImageMode, mode);
    ImageDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &ImageDialog::accepted);
    dialog.open({});
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(f.name, "Title");
    // Chosen by its text, so the check ties the wording the user sees to the reported mode.
    f.resolution->setCurrentIndex(f.resolution->findText(entry));
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(qvariant_cast<Brimlark::ImageMode>(accepted.at(0).at(1)), mode);
    // The palette box was left at its first entry, which reports the null id.
    QCOMPARE(accepted.at(0).at(2).toUuid(), QUuid());
}

void TestImageDialog::emptyNameIsRefused()
{
    ImageDialog dialog(nullptr);
    dialog.open({});
    QVERIFY(waitShown(dialog));
    // Moved off the default of 0, so the last check can tell whether a refusal leaves the form as
    // it was.
    fields(dialog).resolution->setCurrentIndex(3);
    expectRefusal(dialog, &ImageDialog::accepted, "Please enter a name");
    QCOMPARE(fields(dialog).resolution->currentIndex(), 3);
}

void TestImageDialog::secondOpeningKeepsOnlyResolution()
{
    DialogAssets assets;
    ImageDialog dialog(nullptr);
    // Taken once and used across both openings, which works because the dialog keeps its widgets.
    const Fields f = fields(dialog);
    dialog.open(assets.palettes({"Sky"}));
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.focusWidget(), f.name);
    QTest::keyClicks(f.name, "Title");
    f.resolution->setCurrentIndex(2);
    f.palettes->setCurrentIndex(2);
    pressOk(dialog);
    QVERIFY(!dialog.isVisible());

    // The second list replaces the first, so Sky must be gone. Row 2 was chosen before and would
    // now be Sea, but the choice goes back to the first entry; only the resolution stays.
    dialog.open(assets.palettes({"Sea", "Dusk"}));
    QVERIFY(waitShown(dialog));
    QCOMPARE(f.name->text(), QString());
    QCOMPARE(dialog.focusWidget(), f.name);
    QCOMPARE(f.resolution->currentIndex(), 2);
    QCOMPARE(entries(f.palettes), (QStringList{"* Create a new empty palette",
                                               "* Default Next colours", "Sea", "Dusk"}));
    QCOMPARE(f.palettes->currentIndex(), 0);
    QCOMPARE(dialog.error(), QString());
}

void TestImageDialog::leavingEmitsNothing()
{
    QFETCH(DialogTest::Leave, how);
    ImageDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &ImageDialog::accepted);
    dialog.open({});
    QVERIFY(waitShown(dialog));
    // With a name the form could be accepted, so a missing signal is due to leaving and not to a
    // refusal.
    QTest::keyClicks(fields(dialog).name, "Title");
    leave(dialog, how);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
}

// Runs the tests under a QApplication; the moc output follows because the Q_OBJECT class is
// defined here.
QTEST_MAIN(TestImageDialog)
#include "tst_imagedialog.moc"
