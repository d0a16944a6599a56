/*
 * Checks the dialog that asks for a name and a tile set for animated tiles, by typing, choosing
 * and leaving as a user would. Showing it with a list of sets fills the combo box; OK then hides
 * it and emits the name with the chosen set's id. An empty name keeps it open with an error, and a
 * list without a usable set brings up a message box in its place. The sets are held by guarded
 * pointers, so a test's DialogAssets must live as long as its sets are needed.
 */
#include "editors/pixel/tileanimationdialog.h"

#include "dialogassets.h"
#include "widgets/dialogtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace DialogTest;

namespace {
// Finds the field by type alone, which works while the form has a single line edit. Making the
// combo box editable would add a second one inside it.
QLineEdit* nameField(const QDialog& dialog)
{
    return dialog.findChild<QLineEdit*>();
}
QComboBox* tileSetField(const QDialog& dialog)
{
    return dialog.findChild<QComboBox*>();
}
} // namespace

class TestTileAnimationDialog : public QObject
{
    Q_OBJECT

private slots:
    void buildsForm();
    void withoutTileSetsShowsInformationInstead_data();
    void withoutTileSetsShowsInformationInstead();
    void acceptsNameAndChosenSet_data();
    void acceptsNameAndChosenSet();
    void emptyNameIsRefusedAndSetKept();
    void everyShowingStartsAfresh();
    // The shared rows must provide the "how" column that leavingEmitsNothing() fetches.
    void leavingEmitsNothing_data() { addLeaveRows(); }
    void leavingEmitsNothing();
};

void TestTileAnimationDialog::buildsForm()
{
    TileAnimationDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Animated Tiles"));
    QVERIFY(withText<QLabel>(dialog, "Animated Tiles"));
    QVERIFY(withText<QLabel>(dialog, "Name"));
    QVERIFY(withText<QLabel>(dialog, "Tile Set"));
    QCOMPARE(nameField(dialog)->placeholderText(), QStringLiteral("Enter a name"));
    // The fields must be direct children of the dialog, not of a container inside it.
    QCOMPARE(nameField(dialog)->parent(), &dialog);
    QCOMPARE(tileSetField(dialog)->parent(), &dialog);
}

void TestTileAnimationDialog::withoutTileSetsShowsInformationInstead_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<bool>("deletedSet");
    QTest::newRow("no sets") << true << false;
    QTest::newRow("only a deleted set") << true << true;
    QTest::newRow("no parent") << false << false;
}

void TestTileAnimationDialog::withoutTileSetsShowsInformationInstead()
{
    QFETCH(bool, withParent);
    QFETCH(bool, deletedSet);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimlark - Caves"));
    TileAnimationDialog dialog(withParent ? &window : nullptr);
    QList<QPointer<TileSet>> sets;
    if (deletedSet) {
        // The assets die at the end of this block and take the tile set with them. The list then
        // still has one entry, but its pointer is null, which must count as no usable set.
        DialogAssets assets;
        sets << assets.tileSet("Gone");
    }
    QSignalSpy shown(&dialog, &QDialog::finished);
    // Has to exist before show(), because the message box comes up during that call and is checked
    // straight after it.
    MessageBoxWatcher boxes;
    dialog.show(sets);
    QCOMPARE(boxes.texts, QStringList{"There are no usable tile sets"});
    // The box takes its title from the parent window and falls back to the application name when
    // there is no parent.
    QCOMPARE(boxes.titles,
             QStringList{withParent ? window.windowTitle() : QCoreApplication::applicationName()});
    QCOMPARE(boxes.buttons.value(0), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(boxes.parents.value(0), withParent ? &window : nullptr);
    QVERIFY(!dialog.isVisible());
    // Lets the event loop run for a moment, so that a delayed showing of the dialog would be
    // caught too.
    QTest::qWait(50);
    QVERIFY(!dialog.isVisible());
}

void TestTileAnimationDialog::acceptsNameAndChosenSet_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("choice");
    QTest::newRow("first set") << "Water" << 0;
    QTest::newRow("last set") << "Lava flow" << 2;
    // A single space counts as a name, and it must be emitted as typed, without trimming.
    QTest::newRow("one space") << " " << 1;
}

void TestTileAnimationDialog::acceptsNameAndChosenSet()
{
    QFETCH(QString, typed);
    QFETCH(int, choice);
    DialogAssets assets;
    const QList<QPointer<TileSet>> sets = assets.tileSets({"Cave", "Sky", "Sea"});
    TileAnimationDialog dialog(nullptr);
    // This signal carries the name and the set's id and hides QDialog's accepted(), which has no
    // arguments, so it is named through the derived class.
    QSignalSpy accepted(&dialog, &TileAnimationDialog::accepted);
    QStringList order;
    logAcceptance(dialog, &TileAnimationDialog::accepted, order);
    dialog.show(sets);
    QVERIFY(waitShown(dialog));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QTest::keyClicks(nameField(dialog), typed);
    tileSetField(dialog)->setCurrentIndex(choice);
    pressOk(dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).toString(), typed);
    // The id must belong to the row chosen: choice 2 has to give the id of "Sea", the third set.
    QCOMPARE(accepted.at(0).at(1).toUuid(), sets.at(choice)->id());
    QCOMPARE(order, acceptedInOrder);
}

void TestTileAnimationDialog::emptyNameIsRefusedAndSetKept()
{
    DialogAssets assets;
    TileAnimationDialog dialog(nullptr);
    dialog.show(assets.tileSets({"Cave", "Sky"}));
    QVERIFY(waitShown(dialog));
    // Picks something other than the default row, so a refusal that reset the combo box would be
    // noticed.
    tileSetField(dialog)->setCurrentIndex(1);
    expectRefusal(dialog, &TileAnimationDialog::accepted, "Please enter a name");
    QCOMPARE(tileSetField(dialog)->currentIndex(), 1);
}

// Uses one dialog twice. The first showing leaves behind an error, a typed name and row 2; the
// second must clear the error and name and start at row 0. Its list has two entries, so the old
// row would not even exist.
void TestTileAnimationDialog::everyShowingStartsAfresh()
{
    DialogAssets assets;
    TileAnimationDialog dialog(nullptr);
    QCOMPARE(dialog.error(), QString());
    dialog.show(assets.tileSets({"Cave", "Sky", "Sea"}));
    QVERIFY(waitShown(dialog));
    pressOk(dialog);
    QVERIFY(!dialog.error().isEmpty());
    QTest::keyClicks(nameField(dialog), "Water");
    tileSetField(dialog)->setCurrentIndex(2);
    leave(dialog, Leave::Cancel);

    const QList<QPointer<TileSet>> sets = assets.tileSets({"Forest", "Town"});
    dialog.show(sets);
    QVERIFY(waitShown(dialog));
    QCOMPARE(dialog.error(), QString());
    QCOMPARE(nameField(dialog)->text(), QString());
    QCOMPARE(entries(tileSetField(dialog)), (QStringList{"Forest", "Town"}));
    QCOMPARE(tileSetField(dialog)->currentIndex(), 0);
    QCOMPARE(tileSetField(dialog)->itemData(1, Qt::UserRole).toUuid(), sets.at(1)->id());
}

void TestTileAnimationDialog::leavingEmitsNothing()
{
    QFETCH(DialogTest::Leave, how);
    DialogAssets assets;
    TileAnimationDialog dialog(nullptr);
    QSignalSpy accepted(&dialog, &TileAnimationDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.show(assets.tileSets({"Cave"}));
    QVERIFY(waitShown(dialog));
    QTest::keyClicks(nameField(dialog), "Water");
    leave(dialog, how);
    // Polls instead of checking once, since a way of leaving may take effect later, when events
    // are processed.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(rejected.count(), 1);
}

// The moc include that follows is required for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestTileAnimationDialog)
#include "tst_tileanimationdialog.moc"
