/*
 * Runs the palette, map, tile set and palette selection dialogs as a user would: show, wait, fill
 * in, press OK or leave, then check what was signalled, which error stands and what the next
 * showing keeps. Helpers from DialogTest do the waiting and clicking. Assets owns the tile sets
 * and palettes on offer, and MapResults takes the place of QSignalSpy for the map dialog. Spies
 * are connected before OK is pressed, since they record only what is sent afterwards. A new
 * showing is expected to clear name and error but to keep options and sizes.
 */
#include "model/palette.h"
#include "model/tileset.h"
#include "widgets/mapdialog.h"
#include "widgets/palettedialog.h"
#include "widgets/paletteselectordialog.h"
#include "widgets/tilesetdialog.h"

#include "widgets/dialogtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <memory>

using namespace DialogTest;

// Lets a QVariant hold a CreateAction, which the tests need to read the action back from a
// QSignalSpy with qvariant_cast.
Q_DECLARE_METATYPE(CreateAction)

namespace {
// Tile sets and palettes the dialogs offer, owned by the fixture.
struct Assets
{
    // Parent of everything made here, so the assets live exactly as long as the fixture. Tests
    // declare it before the dialogs, which are therefore destroyed first.
    QObject owner;

    // Returns a QPointer, which turns null when the set is deleted.
    // mapKeepsSizeAndOffersLiveSetsInOrder relies on this to offer a set that is gone.
    QPointer<TileSet> tileSet(const QString& name)
    {
        auto* set = new TileSet(256, &owner);
        set->setName(name);
        return set;
    }
    QPointer<Palette> palette(const QString& name)
    {
        auto* palette = new Palette(&owner);
        palette->setName(name);
        return palette;
    }
};

// Map dialog fields in row order.
struct MapFields
{
    QLineEdit* name;
    QSpinBox* width;
    QSpinBox* height;
    QComboBox* tileSets;
};

// MapDialog::accepted passes its size by reference, which QSignalSpy cannot record.
struct MapResults
{
    // One emission, held by value so that it can still be read after the dialog has closed.
    struct Result
    {
        QString name;
        QUuid tileSetId;
        QSize size;
    };
    QList<Result> results;

    // The lambda keeps this, so the object must stay at its address for as long as the dialog may
    // emit. Tests declare it after the dialog and never copy or move it.
    explicit MapResults(MapDialog& dialog)
    {
        QObject::connect(&dialog, &MapDialog::accepted, &dialog,
                         [this](const QString& name, const QUuid& id, QSize& size) {
                             // Copies the size at the time of the signal; the reference belongs to
                             // the sender and may not outlast the call.
                             results.append({name, id, size});
                         });
    }
    qsizetype count() const { return results.size(); }
};

// Finds the fields by type, so it depends on the order of the children: the first spin box is
// taken as width, the second as height. A spin box holds a line edit of its own, so the search
// must meet the name field first. value() yields null instead of asserting when a box is missing.
MapFields mapFields(const MapDialog& dialog)
{
    const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
    return {dialog.findChild<QLineEdit*>(), boxes.value(0), boxes.value(1),
            dialog.findChild<QComboBox*>()};
}
} // namespace

// A slot ending in _data fills the table for the slot it is named after, which then runs once for
// each row. Every test builds its own dialogs, so state kept between showings cannot leak into the
// next test.
class TestCreationDialogs : public QObject
{
    Q_OBJECT

private slots:
    void paletteNamesAreChecked_data();
    void paletteNamesAreChecked();
    void paletteOptionGivesAction_data();
    void paletteOptionGivesAction();
    void paletteCopyLeftCheckedStaysChecked();
    void paletteShowClearsNameAndError();

    void mapRefusesMissingNameOrTileSet_data();
    void mapRefusesMissingNameOrTileSet();
    void mapSizeLimit_data();
    void mapSizeLimit();
    void mapSpinBoxesRefuseTooSmall();
    void mapKeepsSizeAndOffersLiveSetsInOrder();

    void tileSetWithoutPalettesMustMakeOne();
    void tileSetTakesChosenPalette();
    void tileSetCountAndResolution_data();
    void tileSetCountAndResolution();
    void tileSetNeedsName();

    void selectorAcceptsAtOnce();

    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();
};

// An empty error column means that the name is accepted. The rows fix the comparison as exact:
// "sky" may stand beside "Sky", and spaces around a name are neither trimmed nor refused.
void TestCreationDialogs::paletteNamesAreChecked_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::newRow("taken") << QStringList{"Sky", "Sea"} << "Sky"
                           << "Palette names must be unique";
    QTest::newRow("other case") << QStringList{"Sky", "Sea"} << "sky"
                                << "";
    QTest::newRow("empty") << QStringList{"Sky", "Sea"} << ""
                           << "Palette name is required";
    QTest::newRow("first palette") << QStringList() << "Sky"
                                   << "";
    QTest::newRow("spaces kept") << QStringList{"Sky"} << " Sky "
                                 << "";
}

void TestCreationDialogs::paletteNamesAreChecked()
{
    QFETCH(QStringList, names);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    PaletteDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create a new palette"));
    QSignalSpy accepted(&dialog, &PaletteDialog::accepted);
    QStringList order;
    // Logs the order of the signals as well, because the count in the spy cannot show whether the
    // dialog's own signal came before the closing ones.
    logAcceptance(dialog, &PaletteDialog::accepted, order);
    dialog.show(names);
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), typed);
    pressOk(dialog);
    QCOMPARE(dialog.error(), error);
    // Refusal and visibility go together: the dialog closes only when no error was set.
    QCOMPARE(dialog.isVisible(), !error.isEmpty());
    QCOMPARE(accepted.count(), error.isEmpty() ? 1 : 0);
    if (error.isEmpty()) {
        QCOMPARE(accepted.at(0).at(1).toString(), typed);
        QCOMPARE(order, acceptedInOrder);
    } else {
        // A refused name stays in the field to be corrected rather than typed again.
        QCOMPARE(dialog.findChild<QLineEdit*>()->text(), typed);
    }
}

// The actions are given as plain numbers, so this table also pins the numeric values of
// CreateAction to 1, 2 and 3.
void TestCreationDialogs::paletteOptionGivesAction_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("action");
    QTest::newRow("copy") << "Copy colours from current palette" << 1;
    QTest::newRow("standard") << "Use the default Next palette" << 2;
    QTest::newRow("blank") << "Create a blank palette" << 3;
}

void TestCreationDialogs::paletteOptionGivesAction()
{
    QFETCH(QString, option);
    QFETCH(int, action);
    PaletteDialog dialog(nullptr);
    // Checked before the first showing: blank is the preset choice. In the "blank" row the click
    // below lands on a button already checked, which has to stay so.
    QVERIFY(withText<QRadioButton>(dialog, "Create a blank palette")->isChecked());
    QSignalSpy accepted(&dialog, &PaletteDialog::accepted);
    dialog.show({"Sky"});
    QVERIFY(waitShown(dialog));
    click(withText<QRadioButton>(dialog, option));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "Sea");
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(int(qvariant_cast<CreateAction>(accepted.at(0).at(0))), action);
    QCOMPARE(accepted.at(0).at(1).toString(), QStringLiteral("Sea"));
}

// Shows one dialog three times: with no palette, with one, and with none again. What counts is
// that the choice made in the second showing lives on in the third, where the button can no longer
// be clicked.
void TestCreationDialogs::paletteCopyLeftCheckedStaysChecked()
{
    PaletteDialog dialog(nullptr);
    QRadioButton* copy = withText<QRadioButton>(dialog, "Copy colours from current palette");
    dialog.show({});
    QVERIFY(waitShown(dialog));
    QVERIFY(!copy->isEnabled());
    // Rejecting ends the showing without a check, so no name is needed to get to the next one.
    dialog.reject();

    dialog.show({"Sky"});
    QVERIFY(waitShown(dialog));
    QVERIFY(copy->isEnabled());
    click(copy);
    dialog.reject();

    QSignalSpy accepted(&dialog, &PaletteDialog::accepted);
    dialog.show({});
    QVERIFY(waitShown(dialog));
    QVERIFY(!copy->isEnabled());
    // Disabling a radio button does not uncheck it, so the action sent below is still CopyColours
    // although the list of names was empty.
    QVERIFY(copy->isChecked());
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "Sea");
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(qvariant_cast<CreateAction>(accepted.at(0).at(0)), CreateAction::CopyColours);
}

void TestCreationDialogs::paletteShowClearsNameAndError()
{
    PaletteDialog dialog(nullptr);
    dialog.show({"Sky"});
    QVERIFY(waitShown(dialog));
    // Picks an option other than the preset, so that the last check can tell a kept choice from a
    // reset one.
    click(withText<QRadioButton>(dialog, "Use the default Next palette"));
    // The name is taken on purpose: the refusal leaves both a text and an error for the next
    // showing to clear.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "Sky");
    pressOk(dialog);
    QVERIFY(!dialog.error().isEmpty());
    leave(dialog, Leave::Escape);

    dialog.show({"Sky"});
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.error(), QString());
    QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QString());
    QVERIFY(withText<QRadioButton>(dialog, "Use the default Next palette")->isChecked());
}

void TestCreationDialogs::mapRefusesMissingNameOrTileSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("error");
    QTest::newRow("no name") << "" << QStringList{"Cave"} << "Name is required";
    // With both missing, the name is reported, so it has to be checked before the tile set.
    QTest::newRow("no name, no set") << "" << QStringList() << "Name is required";
    QTest::newRow("no tile set") << "Level 1" << QStringList() << "Select a tile set";
    QTest::newRow("nameless tile set") << "Level 1" << QStringList{""} << "Select a tile set";
}

void TestCreationDialogs::mapRefusesMissingNameOrTileSet()
{
    QFETCH(QString, name);
    QFETCH(QStringList, sets);
    QFETCH(QString, error);
    Assets assets;
    QList<QPointer<TileSet>> tileSets;
    // The sets are made before the dialog is shown, since show() is what hands them over. The row
    // without sets passes an empty list.
    for (const QString& set : sets)
        tileSets << assets.tileSet(set);
    MapDialog dialog(nullptr);
    MapResults accepted(dialog);
    dialog.show(tileSets);
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(mapFields(dialog).name, name);
    pressOk(dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.error(), error);
    QCOMPARE(accepted.count(), 0);
}

// The limit is on the product: 4096 * 4096 = 16,777,216 cells is just allowed, and one more column
// makes 16,781,312. With the longest side of 9999, 1677 rows give 16,768,323 and pass, while 1678
// give 16,778,322 and fail.
void TestCreationDialogs::mapSizeLimit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("smallest") << 40 << 32 << true;
    QTest::newRow("4096 x 4096") << 4096 << 4096 << true;
    QTest::newRow("4097 x 4096") << 4097 << 4096 << false;
    QTest::newRow("9999 x 1677") << 9999 << 1677 << true;
    QTest::newRow("9999 x 1678") << 9999 << 1678 << false;
    QTest::newRow("5000 x 5000") << 5000 << 5000 << false;
}

void TestCreationDialogs::mapSizeLimit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, accepted);
    Assets assets;
    const QPointer<TileSet> cave = assets.tileSet("Cave");
    MapDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create a new Map"));
    MapResults spy(dialog);
    QStringList order;
    logAcceptance(dialog, &MapDialog::accepted, order);
    dialog.show({cave});
    QVERIFY(waitShown(dialog));
    const MapFields fields = mapFields(dialog);
    QTest::keyClicks(fields.name, "Level 1");
    fields.width->setValue(width);
    fields.height->setValue(height);
    pressOk(dialog);
    QCOMPARE(spy.count(), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(order, acceptedInOrder);
        QCOMPARE(spy.results.at(0).name, QStringLiteral("Level 1"));
        // The signal carries the id of the set and not its name or pointer, so the receiver has to
        // look the set up.
        QCOMPARE(spy.results.at(0).tileSetId, cave->id());
        QCOMPARE(spy.results.at(0).size, QSize(width, height));
    } else {
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.error(), QStringLiteral("A map can have at most 9999 cells a side and "
                                                "16,777,216 cells in all"));
        // Refusal leaves both numbers as entered; the dialog does not shrink the map to make it
        // fit.
        QCOMPARE(fields.width->value(), width);
        QCOMPARE(fields.height->value(), height);
        QCOMPARE(fields.name->text(), QStringLiteral("Level 1"));
    }
}

void TestCreationDialogs::mapSpinBoxesRefuseTooSmall()
{
    MapDialog dialog(nullptr);
    const MapFields fields = mapFields(dialog);
    QCOMPARE(fields.width->value(), 40);
    QCOMPARE(fields.height->value(), 32);
    QCOMPARE(fields.width->maximum(), 9999);
    QCOMPARE(fields.height->maximum(), 9999);
    // The typing below needs keyboard focus in the boxes, so the dialog has to be on screen. No
    // tile set is needed as OK is never pressed.
    dialog.show({});
    QVERIFY(waitShown(dialog));
    // Two ways to go below the minimum end differently. Typed text is not accepted as a value, and
    // when the box loses focus it goes back to the last good one, 100. setValue() clamps to the
    // minimum instead.
    for (QSpinBox* box : {fields.width, fields.height}) {
        box->setValue(100);
        box->setFocus();
        // Selects the old number so that the typed digits replace it and are not added to it.
        box->selectAll();
        QTest::keyClicks(box, QString::number(box->minimum() - 1));
        box->clearFocus();
        QCOMPARE(box->value(), 100);
        box->setValue(box->minimum() - 1);
        QCOMPARE(box->value(), box->minimum());
    }
}

void TestCreationDialogs::mapKeepsSizeAndOffersLiveSetsInOrder()
{
    Assets assets;
    QPointer<TileSet> gone = assets.tileSet("Gone");
    const QList<QPointer<TileSet>> sets = {assets.tileSet("Cave"), gone, assets.tileSet("Sky")};
    // Deleting the set also removes it from its owner, so it is not deleted twice. The pointer in
    // the list becomes null and the dialog has to skip it.
    delete gone.data();
    MapDialog dialog(nullptr);
    dialog.show(sets);
    QVERIFY(waitShown(dialog));
    MapFields fields = mapFields(dialog);
    QCOMPARE(fields.tileSets->count(), 2);
    QCOMPARE(fields.tileSets->itemText(0), QStringLiteral("Cave"));
    QCOMPARE(fields.tileSets->itemText(1), QStringLiteral("Sky"));
    // After the skip the positions differ: "Sky" is item 1 in the box but entry 2 in the list. The
    // id stored with the item keeps the two matched.
    QCOMPARE(fields.tileSets->itemData(1, Qt::UserRole).value<QUuid>(), sets.at(2)->id());
    fields.name->setText("Level 1");
    fields.width->setValue(64);
    fields.height->setValue(48);
    leave(dialog, Leave::Cancel);

    // The same widgets serve every showing, so the pointers in fields stay valid. The box must be
    // refilled and not added to: one item, not three.
    dialog.show({sets.at(2)});
    QVERIFY(waitShown(dialog));
    QCOMPARE(fields.name->text(), QString());
    QCOMPARE(fields.width->value(), 64);
    QCOMPARE(fields.height->value(), 48);
    QCOMPARE(fields.tileSets->count(), 1);
    QCOMPARE(fields.tileSets->currentText(), QStringLiteral("Sky"));
}

void TestCreationDialogs::tileSetWithoutPalettesMustMakeOne()
{
    TileSetDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create a new Tile Set"));
    QCheckBox* newPalette = withText<QCheckBox>(dialog, "New empty palette");
    QComboBox* palettes = dialog.findChild<QComboBox*>();
    QSignalSpy accepted(&dialog, &TileSetDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &TileSetDialog::accepted, order);
    // Unchecks the box beforehand to prove that show() checks it again when there is no palette to
    // choose.
    newPalette->setChecked(false);
    dialog.show({});
    QVERIFY(waitShown(dialog));
    QVERIFY(newPalette->isChecked());
    QVERIFY(!newPalette->isEnabled());
    QVERIFY(!palettes->isEnabled());
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "Cave");
    pressOk(dialog);
    QCOMPARE(order, acceptedInOrder);
    QCOMPARE(accepted.at(0).at(0).toString(), QStringLiteral("Cave"));
    // With the box checked, the id sent is null, which tells the receiver that no existing palette
    // was picked. The arguments after it are the tile count and the high resolution flag, here at
    // their presets.
    QCOMPARE(accepted.at(0).at(1).value<QUuid>(), QUuid());
    QCOMPARE(accepted.at(0).at(2).toInt(), 256);
    QCOMPARE(accepted.at(0).at(3).toBool(), false);
}

void TestCreationDialogs::tileSetTakesChosenPalette()
{
    Assets assets;
    const QList<QPointer<Palette>> list = {assets.palette("Sky"), assets.palette("Sea")};
    TileSetDialog dialog(nullptr);
    QCheckBox* newPalette = withText<QCheckBox>(dialog, "New empty palette");
    QComboBox* palettes = dialog.findChild<QComboBox*>();
    QSignalSpy accepted(&dialog, &TileSetDialog::accepted);
    dialog.show(list);
    QVERIFY(waitShown(dialog));
    QVERIFY(newPalette->isEnabled());
    QVERIFY(newPalette->isChecked());
    QVERIFY(!palettes->isEnabled());
    // The box and the list exclude each other: unchecking "New empty palette" is what opens the
    // list for a choice.
    click(newPalette);
    QVERIFY(palettes->isEnabled());
    palettes->setCurrentIndex(1);
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "Cave");
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    // Item 1 is "Sea", the second palette handed over, so the id must come from the selected item
    // and not from the first.
    QCOMPARE(accepted.at(0).at(1).value<QUuid>(), list.at(1)->id());

    // Shown again, the unchecked box keeps the choice open.
    dialog.show(list);
    QVERIFY(waitShown(dialog));
    QVERIFY(!newPalette->isChecked());
    QVERIFY(palettes->isEnabled());
    click(newPalette);
    QVERIFY(!palettes->isEnabled());
}

// The count is kept as text because it serves twice: as the label of the radio button to click
// and, through toInt(), as the number expected in the signal.
void TestCreationDialogs::tileSetCountAndResolution_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("hiRes");
    QTest::newRow("256") << "256" << false;
    QTest::newRow("512 high resolution") << "512" << true;
}

void TestCreationDialogs::tileSetCountAndResolution()
{
    QFETCH(QString, count);
    QFETCH(bool, hiRes);
    TileSetDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &TileSetDialog::accepted);
    dialog.show({});
    QVERIFY(waitShown(dialog));
    click(withText<QRadioButton>(dialog, count));
    if (hiRes)
        click(withText<QCheckBox>(dialog, "High resolution"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "Cave");
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(2).toInt(), count.toInt());
    QCOMPARE(accepted.at(0).at(3).toBool(), hiRes);

    // Kept for the next showing; the name is not.
    dialog.show({});
    QVERIFY(waitShown(dialog));
    QVERIFY(withText<QRadioButton>(dialog, count)->isChecked());
    QCOMPARE(withText<QCheckBox>(dialog, "High resolution")->isChecked(), hiRes);
    QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QString());
}

void TestCreationDialogs::tileSetNeedsName()
{
    TileSetDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &TileSetDialog::accepted);
    dialog.show({});
    QVERIFY(waitShown(dialog));
    pressOk(dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.error(), QStringLiteral("Name is required"));
    QCOMPARE(accepted.count(), 0);
    // The refusal has left the dialog open with its error, so it is cancelled first; the next
    // showing must then start without that error.
    leave(dialog, Leave::Cancel);
    dialog.show({});
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.error(), QString());
}

void TestCreationDialogs::selectorAcceptsAtOnce()
{
    Assets assets;
    const QList<QPointer<Palette>> list = {assets.palette("Sky"), assets.palette("Sea")};
    PaletteSelectorDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a palette"));
    QSignalSpy accepted(&dialog, &PaletteSelectorDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &PaletteSelectorDialog::accepted, order);
    // An empty list does not block OK here, unlike the tile set check of the map dialog; the id
    // sent is null.
    dialog.show({});
    QVERIFY(waitShown(dialog));
    pressOk(dialog);
    // Compared before the second showing, because the log goes on growing with each acceptance.
    QCOMPARE(order, acceptedInOrder);
    QCOMPARE(accepted.at(0).at(0).value<QUuid>(), QUuid());

    dialog.show(list);
    QVERIFY(waitShown(dialog));
    dialog.findChild<QComboBox*>()->setCurrentIndex(1);
    pressOk(dialog);
    QCOMPARE(accepted.count(), 2);
    QCOMPARE(accepted.at(1).at(0).value<QUuid>(), list.at(1)->id());
}

void TestCreationDialogs::leavingEmitsNothing()
{
    QFETCH(Leave, how);
    Assets assets;
    const QPointer<Palette> sky = assets.palette("Sky");
    PaletteDialog palette(nullptr);
    MapDialog map(nullptr);
    TileSetDialog tileSet(nullptr);
    PaletteSelectorDialog selector(nullptr);
    QSignalSpy paletteSpy(&palette, &PaletteDialog::accepted);
    MapResults mapSpy(map);
    QSignalSpy tileSetSpy(&tileSet, &TileSetDialog::accepted);
    QSignalSpy selectorSpy(&selector, &PaletteSelectorDialog::accepted);
    // The four show() methods take different arguments, so each call is wrapped in a closure and
    // one loop can drive them all through QDialog. The closures refer to local dialogs and assets
    // and must run before these go out of scope.
    const QList<std::pair<QDialog*, std::function<void()>>> runs = {
        {&palette, [&] { palette.show({}); }},
        {&map, [&] { map.show({assets.tileSet("Cave")}); }},
        {&tileSet, [&] { tileSet.show({sky}); }},
        {&selector, [&] { selector.show({sky}); }},
    };
    for (const auto& [dialog, show] : runs) {
        show();
        // Showing clears the name, so the text can be filled in only after this point. The palette
        // selector has no line edit and skips that step.
        QVERIFY(waitShown(*dialog));
        // Input the check would pass.
        if (auto* name = dialog->findChild<QLineEdit*>())
            name->setText("Cave");
        // The form is valid by now, so a signal would show up if leaving ran the same path as OK.
        leave(*dialog, how);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
    QCOMPARE(paletteSpy.count() + mapSpy.count() + tileSetSpy.count() + selectorSpy.count(), 0);
}

QTEST_MAIN(TestCreationDialogs)
#include "tst_creationdialogs.moc"
