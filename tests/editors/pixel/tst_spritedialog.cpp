/*
 * Drives a SpriteDialog the way a user would and checks what its accepted signal carries: the
 * option flags, the name and the palette id. Each test builds its own dialog, picks the widgets
 * out with fields(), and then shows, clicks, types and leaves through the shared DialogTest
 * helpers. Signal spies are attached before the dialog is shown, so an early emission would be
 * counted too. One test keeps the same dialog through three showings to pin down which state
 * survives and which is reset.
 */
#include "editors/pixel/spritedialog.h"

#include "dialogassets.h"
#include "widgets/dialogtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

using namespace DialogTest;

namespace {
// Widgets looked up inside one dialog. The dialog owns them, so a Fields value must not outlive
// it.
struct Fields
{
    QLineEdit* name;
    QRadioButton* fourBit;
    QRadioButton* eightBit;
    QCheckBox* newPalette;
    QComboBox* palettes;
};

// The name field and the palette list are found by type alone, which works while the dialog has
// one of each. The others are found by their visible text, so rewording a label breaks the lookup.
Fields fields(const QDialog& dialog)
{
    return {dialog.findChild<QLineEdit*>(), withText<QRadioButton>(dialog, "16 Colour Sprites"),
            withText<QRadioButton>(dialog, "256 Colour Sprites"),
            withText<QCheckBox>(dialog, "Create a new empty palette"),
            dialog.findChild<QComboBox*>()};
}

// Turns the first signal argument into a plain number that can be compared with the table. A
// variant of another type would give 0.
int options(const QVariant& value)
{
    return int(qvariant_cast<SpriteDialog::CreateOptions>(value));
}
} // namespace

class TestSpriteDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsWithEightBitAndNewPalette();
    void optionNamesPrint();
    void paletteChoiceGivesOptions_data();
    void paletteChoiceGivesOptions();
    void secondShowingKeepsNameAndBox();
    void emptyNameIsRefused();
    // Qt Test pairs this with leavingEmitsNothing by name; the shared rows supply the "how" value
    // fetched there.
    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();
};

void TestSpriteDialog::startsWithEightBitAndNewPalette()
{
    SpriteDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create a new Sprite Bank"));
    QVERIFY(withText<QLabel>(dialog, "Name"));
    QVERIFY(withText<QLabel>(dialog, "Palette"));
    QCOMPARE(f.name->placeholderText(), QStringLiteral("Name..."));
    QVERIFY(!f.fourBit->isChecked());
    QVERIFY(!f.fourBit->isEnabled());
    QVERIFY(f.eightBit->isChecked());
    QVERIFY(f.newPalette->isChecked());
    QVERIFY(!f.newPalette->isEnabled());
    QCOMPARE(f.palettes->count(), 0);
    QVERIFY(!f.palettes->isEnabled());
    // focusWidget() also answers for a window not yet shown, so the initial focus can be checked
    // without activating it.
    QCOMPARE(dialog.focusWidget(), f.name);
}

void TestSpriteDialog::optionNamesPrint()
{
    // The numbers are pinned because the table below states its results as sums of them, such as 1
    // + 8 = 9.
    QCOMPARE(int(SpriteDialog::CreateNewPalette), 1);
    QCOMPARE(int(SpriteDialog::UseProjectPalette), 2);
    QCOMPARE(int(SpriteDialog::FourBit), 4);
    QCOMPARE(int(SpriteDialog::EightBit), 8);
    const QString text = debugText(
        SpriteDialog::CreateOptions(SpriteDialog::CreateNewPalette | SpriteDialog::EightBit));
    QVERIFY2(text.contains("CreateNewPalette|EightBit"), qPrintable(text));
}

void TestSpriteDialog::paletteChoiceGivesOptions_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("clickBox");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("expected");
    // Index of the palette whose id travels, -1 for the null id.
    QTest::addColumn<int>("idOf");
    // The click lands on a disabled box and changes nothing, so the result stays 1 + 8 = 9 with a
    // null id.
    QTest::newRow("no palettes, box cannot change") << QStringList() << true << 0 << 9 << -1;
    // The id of the current palette travels even when a new palette is requested, although the
    // list is disabled.
    QTest::newRow("box left checked") << QStringList{"Sky", "Sea"} << false << 0 << 9 << 0;
    QTest::newRow("box left checked, other palette")
        << QStringList{"Sky", "Sea"} << false << 1 << 9 << 1;
    // Unchecking swaps 1 for 2, giving 2 + 8 = 10.
    QTest::newRow("box unchecked") << QStringList{"Sky", "Sea"} << true << 1 << 10 << 1;
}

void TestSpriteDialog::paletteChoiceGivesOptions()
{
    QFETCH(QStringList, names);
    QFETCH(bool, clickBox);
    QFETCH(int, choice);
    QFETCH(int, expected);
    QFETCH(int, idOf);
    DialogAssets assets;
    const QList<QPointer<Palette>> palettes = assets.palettes(names);
    SpriteDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &SpriteDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &SpriteDialog::accepted, order);
    dialog.show(palettes);
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(f.palettes->count(), names.size());
    QCOMPARE(f.newPalette->isEnabled(), !names.isEmpty());
    QVERIFY(!f.palettes->isEnabled());
    if (clickBox)
        click(f.newPalette);
    // The expected flags also tell the state of the box: 9 means checked with the list off, 10
    // means unchecked with the list on.
    QCOMPARE(f.newPalette->isChecked(), expected == 9);
    QCOMPARE(f.palettes->isEnabled(), expected == 10);
    // Setting the index from code works on a disabled list too. On an empty list it has no effect.
    f.palettes->setCurrentIndex(choice);
    QTest::keyClicks(f.name, "Ships");
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(options(accepted.at(0).at(0)), expected);
    QCOMPARE(accepted.at(0).at(1).toString(), QStringLiteral("Ships"));
    QCOMPARE(accepted.at(0).at(2).toUuid(), idOf < 0 ? QUuid() : palettes.at(idOf)->id());
    QCOMPARE(order, acceptedInOrder);
}

void TestSpriteDialog::secondShowingKeepsNameAndBox()
{
    DialogAssets assets;
    SpriteDialog dialog(nullptr);
    const Fields f = fields(dialog);
    QSignalSpy accepted(&dialog, &SpriteDialog::accepted);
    dialog.show(assets.palettes({"Sky"}));
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(f.name, "Ships");
    click(f.newPalette);
    pressOk(dialog);
    QCOMPARE(accepted.count(), 1);

    // Kept in a variable because the ids are compared after the dialog has been shown.
    const QList<QPointer<Palette>> palettes = assets.palettes({"Sea", "Dusk"});
    dialog.show(palettes);
    QVERIFY(waitShown(dialog));
    QCOMPARE(f.name->text(), QStringLiteral("Ships"));
    // The unchecked box carries over from the first showing, so the list is enabled at once, but
    // its selection starts again at index 0.
    QVERIFY(!f.newPalette->isChecked());
    QVERIFY(f.palettes->isEnabled());
    QCOMPARE(f.palettes->currentIndex(), 0);
    QCOMPARE(f.palettes->itemText(1), QStringLiteral("Dusk"));
    QCOMPARE(f.palettes->itemData(1, Qt::UserRole).toUuid(), palettes.at(1)->id());
    leave(dialog, Leave::Cancel);

    // Without palettes the bank must get a new one, whatever was chosen before.
    dialog.show({});
    QVERIFY(waitShown(dialog));
    QVERIFY(f.newPalette->isChecked());
    QVERIFY(!f.newPalette->isEnabled());
    QVERIFY(!f.palettes->isEnabled());
    pressOk(dialog);
    // Two emissions after three showings also prove that the cancelled one sent nothing.
    QCOMPARE(accepted.count(), 2);
    QCOMPARE(options(accepted.at(1).at(0)), 9);
    QCOMPARE(accepted.at(1).at(2).toUuid(), QUuid());
}

void TestSpriteDialog::emptyNameIsRefused()
{
    SpriteDialog dialog(nullptr);
    // Nothing is typed, so the name is still empty when the helper tries to accept.
    dialog.show({});
    QVERIFY(waitShown(dialog));
    expectRefusal(dialog, &SpriteDialog::accepted, "Name cannot be blank");
}

void TestSpriteDialog::leavingEmitsNothing()
{
    QFETCH(DialogTest::Leave, how);
    SpriteDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &SpriteDialog::accepted);
    dialog.show({});
    QVERIFY(waitShown(dialog));
    // With a valid name typed, a missing signal must come from leaving and not from the blank name
    // check.
    QTest::keyClicks(fields(dialog).name, "Ships");
    leave(dialog, how);
    // Polls, because the dialog may close only after events have been processed.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
}

QTEST_MAIN(TestSpriteDialog)
#include "tst_spritedialog.moc"
