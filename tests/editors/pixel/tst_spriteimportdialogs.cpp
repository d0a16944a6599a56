/*
 * Runs the binary and the image import dialog through the same steps, using templates that take
 * the dialog type. Import holds a dialog, its widgets and a spy, and its open() hands over the
 * bank and palettes before the path, as the tests expect of a caller. The test slots supply rows
 * or expected states and call the template once for each dialog, or choose one by a flag. The
 * dialogs differ in two ways that the tables spell out: whether unsuitable rows are hidden or
 * disabled, and which palette id is sent when neither palette choice is made.
 */
#include "editors/pixel/importbinarydialog.h"
#include "editors/pixel/importimagedialog.h"

#include "dialogassets.h"
#include "widgets/dialogtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>

#include <memory>

using namespace DialogTest;
using SpriteEditor::ImportBinaryDialog;
using SpriteEditor::ImportImageDialog;

namespace {
// One import prepared the way the sprite menu does it, with the dialog's fields and result.
template <class Dialog> struct Import
{
    // Must stay the first member: the spy and the widget pointers below are initialised from it in
    // declaration order.
    Dialog dialog{nullptr};
    QSignalSpy accepted{&dialog, &Dialog::accepted};
    QCheckBox* append = withText<QCheckBox>(dialog, "Append to current sprite bank");
    // Relies on the order in which the buttons were added: new palette first, existing palette
    // second. value() gives null instead of asserting when a button is missing, and titlesAndTexts
    // checks the texts to confirm the order.
    QRadioButton* newPalette = dialog.template findChildren<QRadioButton*>().value(0);
    QRadioButton* existingPalette = dialog.template findChildren<QRadioButton*>().value(1);
    QComboBox* palettes = dialog.template findChild<QComboBox*>();

    // Can be called again on the same object, which is how the tests look at state left over from
    // an earlier import. The result says whether the dialog appeared, so callers wrap it in
    // QVERIFY.
    bool open(const QPointer<SpriteBank>& bank, const QList<QPointer<Palette>>& list,
              const QString& path = QStringLiteral("/home/user/ships.spr"))
    {
        dialog.setSpriteBank(bank);
        dialog.setPalettes(list);
        dialog.open(path);
        return waitShown(dialog);
    }
    // Reads the flags of the acceptance with index i, so i must be below the number of emissions
    // so far.
    int flags(int i = 0) const
    {
        return int(qvariant_cast<typename Dialog::ImportActions>(accepted.at(i).at(0)));
    }
    QUuid paletteId(int i = 0) const { return accepted.at(i).at(1).toUuid(); }
    // isVisibleTo() ignores whether the dialog itself is shown and reports just the rows hidden
    // inside it. The order is append box, new palette, existing palette, list, the same as in
    // enabled() and in the "applies" column.
    QList<bool> visible() const
    {
        return {append->isVisibleTo(&dialog), newPalette->isVisibleTo(&dialog),
                existingPalette->isVisibleTo(&dialog), palettes->isVisibleTo(&dialog)};
    }
    QList<bool> enabled() const
    {
        return {append->isEnabled(), newPalette->isEnabled(), existingPalette->isEnabled(),
                palettes->isEnabled()};
    }
};

// What the user does before pressing "Ok".
struct Choice
{
    bool withBank;
    // An empty list means the dialog gets no palettes to offer.
    QStringList names;
    QString radio; // "new", "existing" or empty
    // Index set in the palette list whichever radio button is chosen, so a row can show that the
    // index is ignored.
    int palette;
    bool append;
};

// Performs one choice and checks the single acceptance it causes. A failing QVERIFY or QCOMPARE
// returns from this function only, not from the slot that called it.
template <class Dialog> void runChoice(const Choice& choice, int expectedFlags, int idOf)
{
    DialogAssets assets;
    const QList<QPointer<Palette>> palettes = assets.palettes(choice.names);
    Import<Dialog> import;
    QStringList order;
    logAcceptance(import.dialog, &Dialog::accepted, order);
    QVERIFY(import.open(choice.withBank ? assets.bank() : nullptr, palettes));
    QCOMPARE(import.dialog.windowModality(), Qt::WindowModal);
    if (choice.radio == "new")
        click(import.newPalette);
    if (choice.radio == "existing")
        click(import.existingPalette);
    import.palettes->setCurrentIndex(choice.palette);
    // Comes after the radio click because checking the append box disables the palette choices,
    // and a click on a disabled button would be lost.
    if (choice.append)
        click(import.append);
    pressOk(import.dialog);
    QVERIFY(!import.dialog.isVisible());
    QCOMPARE(import.accepted.count(), 1);
    QCOMPARE(import.flags(), expectedFlags);
    QCOMPARE(import.paletteId(), idOf < 0 ? QUuid() : palettes.at(idOf)->id());
    QCOMPARE(order, acceptedInOrder);
}
} // namespace

// Lets Choice travel through a test data column. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Choice)

class TestSpriteImportDialogs : public QObject
{
    Q_OBJECT

private slots:
    void titlesAndTexts();
    void flagNamesPrint();
    void choiceGivesFlags_data();
    void choiceGivesFlags();
    void offersOnlyWhatApplies_data();
    void offersOnlyWhatApplies();
    void appendDisablesPaletteChoice();
    void nextImportWithoutBankUnchecksAppend();
    void imageAppendToggleKeepsEmptyListOff();
    void fileRowShowsFileName_data();
    void fileRowShowsFileName();
    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();
};

void TestSpriteImportDialogs::titlesAndTexts()
{
    Import<ImportBinaryDialog> data;
    QCOMPARE(data.dialog.windowTitle(), QStringLiteral("Import Sprite Data"));
    QCOMPARE(data.newPalette->text(), QStringLiteral("Create a new standard next palette"));
    QCOMPARE(data.existingPalette->text(),
             QStringLiteral("Use an existing palette from the project"));
    Import<ImportImageDialog> image;
    QCOMPARE(image.dialog.windowTitle(), QStringLiteral("Import Sprite Image(s)"));
    QCOMPARE(image.newPalette->text(), QStringLiteral("Create a new palette from the image"));
    QCOMPARE(image.existingPalette->text(), QStringLiteral("Use an existing palette"));
    // The casts give both entries one pointer type, without which the braced list has no common
    // type to loop over.
    for (QDialog* dialog :
         {static_cast<QDialog*>(&data.dialog), static_cast<QDialog*>(&image.dialog)}) {
        QVERIFY(withText<QLabel>(*dialog, "File"));
        QVERIFY(withText<QLabel>(*dialog, "Palette"));
    }
    // Before the first open() neither choice is made. Exclusive buttons uncheck each other, so
    // once one is clicked there is no click that returns to this state.
    for (auto* button :
         {data.newPalette, data.existingPalette, image.newPalette, image.existingPalette}) {
        QVERIFY(!button->isChecked());
        QVERIFY(button->autoExclusive());
    }
    QVERIFY(!data.append->isChecked());
    QVERIFY(!image.append->isChecked());
}

void TestSpriteImportDialogs::flagNamesPrint()
{
    // Both dialogs use the same three numbers, which lets one table of expected flags serve them
    // both.
    QCOMPARE(int(ImportBinaryDialog::Append), 1);
    QCOMPARE(int(ImportBinaryDialog::CreatePalette), 2);
    QCOMPARE(int(ImportBinaryDialog::UseExistingPalette), 4);
    QCOMPARE(int(ImportImageDialog::Append), 1);
    QCOMPARE(int(ImportImageDialog::ImagePalette), 2);
    QCOMPARE(int(ImportImageDialog::ProjectPalette), 4);
    const QString data = debugText(ImportBinaryDialog::ImportActions(
        ImportBinaryDialog::Append | ImportBinaryDialog::UseExistingPalette));
    QVERIFY2(data.contains("Append|UseExistingPalette"), qPrintable(data));
    const QString image =
        debugText(ImportImageDialog::ImportActions(ImportImageDialog::ImagePalette));
    QVERIFY2(image.contains("ImagePalette"), qPrintable(image));
}

void TestSpriteImportDialogs::choiceGivesFlags_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("flags");
    // Index of the palette whose id travels, -1 for the null id.
    QTest::addColumn<int>("idOf");
    // With no new palette requested, the data dialog sends the id of the current list entry, while
    // the image dialog sends an id only when the existing palette is chosen.
    const QStringList two{"Sky", "Sea"};
    for (bool image : {false, true}) {
        const QByteArray kind = image ? "image: " : "data: ";
        // No button is clicked, yet the result is 2, since an empty palette list makes the dialog
        // select the new palette itself.
        QTest::newRow(kind + "no palettes, no bank")
            << image << Choice{false, {}, "", 0, false} << 2 << -1;
        // The flags are 0 here, and the ids differ: the data dialog sends that of "Sky" at index
        // 0, the image dialog a null one.
        QTest::newRow(kind + "no choice made")
            << image << Choice{false, two, "", 0, false} << 0 << (image ? -1 : 0);
        QTest::newRow(kind + "new palette")
            << image << Choice{false, two, "new", 1, false} << 2 << -1;
        QTest::newRow(kind + "existing palette")
            << image << Choice{false, two, "existing", 1, false} << 4 << 1;
        // The earlier choice survives being disabled by the append box, so the flags are 1 + 4 = 5
        // and the id of "Sea" at index 1 still travels.
        QTest::newRow(kind + "append, existing before")
            << image << Choice{true, two, "existing", 1, true} << 5 << 1;
        // Here the sum is 1 + 2 = 3, and index 1 in the list is ignored because a new palette is
        // requested.
        QTest::newRow(kind + "append, new before")
            << image << Choice{true, two, "new", 1, true} << 3 << -1;
        QTest::newRow(kind + "append only")
            << image << Choice{true, two, "", 1, true} << 1 << (image ? -1 : 1);
    }
}

void TestSpriteImportDialogs::choiceGivesFlags()
{
    QFETCH(bool, image);
    QFETCH(Choice, choice);
    QFETCH(int, flags);
    QFETCH(int, idOf);
    // The dialog type is a template argument, so the flag from the row has to be turned into one
    // of two calls.
    if (image)
        runChoice<ImportImageDialog>(choice, flags, idOf);
    else
        runChoice<ImportBinaryDialog>(choice, flags, idOf);
}

namespace {
// A previous import had everything on offer and the existing palette chosen.
template <class Dialog>
void offerOnly(bool withBank, const QStringList& names, const QList<bool>& visible,
               const QList<bool>& enabled)
{
    DialogAssets assets;
    Import<Dialog> import;
    // This first import leaves the existing palette chosen, so the second one must correct that
    // choice when there are no palettes left.
    QVERIFY(import.open(assets.bank(), assets.palettes({"Old"})));
    click(import.existingPalette);
    leave(import.dialog, Leave::Cancel);

    QVERIFY(import.open(withBank ? assets.bank() : nullptr, assets.palettes(names)));
    QCOMPARE(import.visible(), visible);
    QCOMPARE(import.enabled(), enabled);
    QVERIFY(withText<QLabel>(import.dialog, "ships.spr")->isVisible());
    // With palettes on offer the earlier choice stays. With none, the selection moves to the new
    // palette, the one choice that still applies.
    QCOMPARE(import.newPalette->isChecked(), names.isEmpty());
    QCOMPARE(import.existingPalette->isChecked(), !names.isEmpty());
}
} // namespace

// The data dialog hides the rows that do not apply, the image dialog disables them.
void TestSpriteImportDialogs::offersOnlyWhatApplies_data()
{
    QTest::addColumn<bool>("withBank");
    QTest::addColumn<QStringList>("names");
    // append box, new-palette choice, existing-palette choice, palette list
    QTest::addColumn<QList<bool>>("applies");
    QTest::newRow("nothing to offer")
        << false << QStringList() << QList<bool>{false, true, false, false};
    QTest::newRow("bank only") << true << QStringList() << QList<bool>{true, true, false, false};
    QTest::newRow("palettes only")
        << false << QStringList{"Sky"} << QList<bool>{false, true, true, true};
    QTest::newRow("both") << true << QStringList{"Sky"} << QList<bool>{true, true, true, true};
}

void TestSpriteImportDialogs::offersOnlyWhatApplies()
{
    QFETCH(bool, withBank);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, applies);
    // The property a dialog does not use to mark unsuitable rows must stay true throughout:
    // enabled for the data dialog, visible for the image dialog.
    const QList<bool> all{true, true, true, true};
    offerOnly<ImportBinaryDialog>(withBank, names, applies, all);
    // A failure inside the helper does not end this slot, so the second dialog is run only if the
    // first one passed.
    if (!QTest::currentTestFailed())
        offerOnly<ImportImageDialog>(withBank, names, all, applies);
}

namespace {
// Clicks the append box on and off again. Neither radio button is chosen, so the second click must
// bring back all three palette widgets.
template <class Dialog> void appendDisables()
{
    DialogAssets assets;
    Import<Dialog> import;
    QVERIFY(import.open(assets.bank(), assets.palettes({"Sky"})));
    click(import.append);
    // The extra parentheses keep the commas of the braced list from splitting the macro arguments.
    QCOMPARE(import.enabled(), (QList<bool>{true, false, false, false}));
    QCOMPARE(import.visible(), (QList<bool>{true, true, true, true}));
    click(import.append);
    QCOMPARE(import.enabled(), (QList<bool>{true, true, true, true}));
}

// The append box of the previous import was checked; the bank has gone since.
template <class Dialog> void withoutBank(bool appendShown, bool appendEnabled)
{
    DialogAssets assets;
    Import<Dialog> import;
    // Held in a QPointer so that deleting the bank turns this same variable into null for the
    // second open().
    QPointer<SpriteBank> bank = assets.bank();
    QVERIFY(import.open(bank, assets.palettes({"Sky"})));
    click(import.append);
    pressOk(import.dialog);
    // The append bit stands alone because neither palette choice was clicked.
    QCOMPARE(import.flags(), 1);

    delete bank.data();
    QVERIFY(import.open(bank, assets.palettes({"Sky"})));
    QVERIFY(import.dialog.spriteBank().isNull());
    QVERIFY(!import.append->isChecked());
    QCOMPARE(import.append->isVisibleTo(&import.dialog), appendShown);
    QCOMPARE(import.append->isEnabled(), appendEnabled);
    QVERIFY(import.newPalette->isEnabled());
    pressOk(import.dialog);
    // The second acceptance gives 0: the append bit is gone although the user never unchecked the
    // box, and there is still no palette choice.
    QCOMPARE(import.flags(1), 0);
}

template <class Dialog> void leaveWithoutResult(Leave how)
{
    Import<Dialog> import;
    QVERIFY(import.open(nullptr, {}));
    leave(import.dialog, how);
    QTRY_VERIFY(!import.dialog.isVisible());
    QCOMPARE(import.accepted.count(), 0);
}

template <class Dialog> void showsFileName(const QString& path, const QString& shown)
{
    Import<Dialog> import;
    QVERIFY(import.open(nullptr, {}, path));
    // The label is looked up by the expected text, so a row showing the full path would not be
    // found.
    QLabel* label = withText<QLabel>(import.dialog, shown);
    QVERIFY(label);
    QVERIFY(label->isVisible());
}
} // namespace

void TestSpriteImportDialogs::appendDisablesPaletteChoice()
{
    appendDisables<ImportBinaryDialog>();
    if (!QTest::currentTestFailed())
        appendDisables<ImportImageDialog>();
}

void TestSpriteImportDialogs::nextImportWithoutBankUnchecksAppend()
{
    // The arguments are the expected visibility and enabled state of the append box: the data
    // dialog hides it, the image dialog keeps it in view but disabled.
    withoutBank<ImportBinaryDialog>(false, true);
    if (!QTest::currentTestFailed())
        withoutBank<ImportImageDialog>(true, false);
}

// Unchecking the append box enables the palette widgets again, but with no palettes the existing
// choice and the list have to stay off. The new palette remains selected, so the result is 2.
void TestSpriteImportDialogs::imageAppendToggleKeepsEmptyListOff()
{
    DialogAssets assets;
    Import<ImportImageDialog> import;
    QVERIFY(import.open(assets.bank(), {}));
    click(import.append);
    click(import.append);
    QCOMPARE(import.enabled(), (QList<bool>{true, true, false, false}));
    QVERIFY(import.newPalette->isChecked());
    pressOk(import.dialog);
    QCOMPARE(import.flags(), 2);
}

void TestSpriteImportDialogs::fileRowShowsFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("folders") << "/home/user/games/ships.spr"
                             << "ships.spr";
    // The case of the name is kept.
    QTest::newRow("relative") << "art/Ships.PNG"
                              << "Ships.PNG";
    // Only folders are cut off; a name with several dots stays whole.
    QTest::newRow("bare name") << "a.b.spr"
                               << "a.b.spr";
}

void TestSpriteImportDialogs::fileRowShowsFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    showsFileName<ImportBinaryDialog>(path, shown);
    if (!QTest::currentTestFailed())
        showsFileName<ImportImageDialog>(path, shown);
}

void TestSpriteImportDialogs::leavingEmitsNothing()
{
    QFETCH(DialogTest::Leave, how);
    leaveWithoutResult<ImportBinaryDialog>(how);
    if (!QTest::currentTestFailed())
        leaveWithoutResult<ImportImageDialog>(how);
}

QTEST_MAIN(TestSpriteImportDialogs)
#include "tst_spriteimportdialogs.moc"
