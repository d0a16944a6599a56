/*
 * Checks how a settings dialog turns its two pages into JSON and back, and which values survive
 * when it is saved, cancelled, closed or minimised. Each test builds its own dialog, so no state
 * passes between tests. Values go in through fromJson, a page's load or setters, or widget events,
 * and come out through page getters or the text of toJson. A test of Cancel must show the dialog
 * before editing, because showing it records the values to return to.
 */
#include "widgets/preferencesdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {
// What an untouched dialog writes. The comparison is byte for byte, so this needs the compact form
// without spaces and the members in alphabetical order, the order in which QJsonObject keeps its
// keys.
const char freshDocument[] =
    "{\"general\":{\"backupOnSave\":true,\"lastUpdateCheck\":\"\",\"skippedVersion\":\"\","
    "\"updateInterval\":\"weekly\",\"versionCheckEnabled\":true},\"mapEditor\":{"
    "\"checkerBoard\":true,\"defaultZoom\":4,\"gridColour1\":\"#404040\",\"gridColour2\":"
    "\"#505050\",\"gridSize\":8,\"overlayGrid\":true}}";

QByteArray compact(const PreferencesDialog& dialog)
{
    return dialog.toJson().toJson(QJsonDocument::Compact);
}

// Looks only inside the button box and compares the whole text, so a label with a mnemonic such as
// "&Save" would not match. Returns null when no button has the text.
QPushButton* button(PreferencesDialog& dialog, const QString& text)
{
    for (QPushButton* candidate :
         dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Picks the first spin box on the map editor page whose upper bound is 256. A second box with that
// maximum could be returned instead, and a changed maximum gives null.
QSpinBox* gridSizeBox(PreferencesDialog& dialog)
{
    for (QSpinBox* box : dialog.mapEditorPage()->findChildren<QSpinBox*>()) {
        if (box->maximum() == 256)
            return box;
    }
    return nullptr;
}

// Waits until the window is on screen, ready for the events that follow. A failing QVERIFY here
// returns only from this helper, and the calling test runs on.
void show(PreferencesDialog& dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}
} // namespace

class TestPreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    void freshDialogWritesEveryDefault();
    void windowHasTwoPagesAndTwoButtons();
    void nullDocumentChangesNothing();
    void emptyObjectLoadsEveryPageFromNothing_data();
    void emptyObjectLoadsEveryPageFromNothing();
    void missingMemberLoadsAnEmptyObject();
    void roundTripKeepsEveryValue();
    void cancelRestoresWhatTheDialogShowed();
    void saveKeepsTheEdits();
    void escapeAndCloseCancel();
    void unminimisingKeepsTheSnapshot();
    void cancelKeepsWhatTheUpdateCheckStored();
    void pageListSwitchesPages();
    void emptiedSelectionKeepsThePage();
};

void TestPreferencesDialog::freshDialogWritesEveryDefault()
{
    PreferencesDialog dialog;
    QCOMPARE(compact(dialog), QByteArray(freshDocument));
}

void TestPreferencesDialog::windowHasTwoPagesAndTwoButtons()
{
    QWidget owner;
    PreferencesDialog dialog(&owner);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(800, 400));
    auto* list = dialog.findChild<QListWidget*>();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("General"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Map Editor"));
    QCOMPARE(list->iconSize(), QSize(24, 24));
    for (int row = 0; row < list->count(); ++row)
        QVERIFY(!list->item(row)->icon().pixmap(QSize(24, 24)).isNull());
    QVERIFY(button(dialog, "Save"));
    QVERIFY(button(dialog, "Cancel"));
    QCOMPARE(dialog.findChild<QStackedWidget*>()->currentWidget(), dialog.generalPage());
    // The dialog has an owner yet stays a window of its own, so both pages must report the dialog
    // and not the owner.
    QCOMPARE(dialog.generalPage()->window(), &dialog);
    QCOMPARE(dialog.mapEditorPage()->window(), &dialog);
}

void TestPreferencesDialog::nullDocumentChangesNothing()
{
    PreferencesDialog dialog;
    // These values differ from the defaults (true, empty and 8), so a reset would show up as well
    // as an overwrite.
    dialog.generalPage()->load(QJsonObject{{"backupOnSave", false}, {"skippedVersion", "0.8.0"}});
    dialog.mapEditorPage()->load(QJsonObject{{"gridSize", 64}});
    const QByteArray before = compact(dialog);
    dialog.fromJson(QJsonDocument());
    QCOMPARE(compact(dialog), before);
    // Text that does not parse gives a null document, so this is the same case as the call above.
    dialog.fromJson(QJsonDocument::fromJson("{not json"));
    QCOMPARE(compact(dialog), before);
}

void TestPreferencesDialog::emptyObjectLoadsEveryPageFromNothing_data()
{
    QTest::addColumn<QJsonDocument>("document");
    QTest::newRow("empty object") << QJsonDocument(QJsonObject());
    // An array is not a null document, but its object() is empty, so the outcome matches that of
    // the empty object.
    QTest::newRow("array") << QJsonDocument(QJsonArray{1, 2});
}

// The general page falls back to its defaults, the map editor page keeps what it shows.
void TestPreferencesDialog::emptyObjectLoadsEveryPageFromNothing()
{
    QFETCH(QJsonDocument, document);
    PreferencesDialog dialog;
    dialog.generalPage()->load(QJsonObject{{"backupOnSave", false}, {"skippedVersion", "0.8.0"}});
    dialog.mapEditorPage()->load(QJsonObject{{"gridSize", 64}});
    dialog.fromJson(document);
    QVERIFY(dialog.generalPage()->backupOnSave());
    QVERIFY(dialog.generalPage()->skippedVersion().isEmpty());
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 64);
}

void TestPreferencesDialog::missingMemberLoadsAnEmptyObject()
{
    PreferencesDialog dialog;
    dialog.mapEditorPage()->load(QJsonObject{{"gridSize", 64}, {"overlayGrid", false}});
    // Only one member of one page is given. The rest of the general page must come out as
    // defaults, and the absent mapEditor must not touch the 64 and false set above.
    dialog.fromJson(QJsonDocument::fromJson(R"({"general":{"backupOnSave":false}})"));
    QVERIFY(!dialog.generalPage()->backupOnSave());
    QVERIFY(dialog.generalPage()->versionCheckEnabled());
    QCOMPARE(dialog.generalPage()->updateInterval(), QStringLiteral("weekly"));
    // The map editor page keeps what it showed.
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 64);
    QVERIFY(!dialog.mapEditorPage()->overlayGrid());

    // A member that is no object loads as an empty one: the general page's defaults.
    dialog.fromJson(QJsonDocument::fromJson(R"({"general":[1,2],"mapEditor":7})"));
    // The load before left backupOnSave false, so true here can only come from the defaults.
    QVERIFY(dialog.generalPage()->backupOnSave());
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 64);
}

void TestPreferencesDialog::roundTripKeepsEveryValue()
{
    // Each value differs from freshDocument, so a member dropped on reading or writing cannot pass
    // by showing its default. The keys are sorted because the result is compared as text.
    const QByteArray edited =
        "{\"general\":{\"backupOnSave\":false,\"lastUpdateCheck\":\"2026-12-19\","
        "\"skippedVersion\":\"0.8.0\",\"updateInterval\":\"monthly\","
        "\"versionCheckEnabled\":false},\"mapEditor\":{\"checkerBoard\":false,"
        "\"defaultZoom\":7,\"gridColour1\":\"#010203\",\"gridColour2\":\"#fefdfc\","
        "\"gridSize\":136,\"overlayGrid\":false}}";
    PreferencesDialog first;
    first.fromJson(QJsonDocument::fromJson(edited));
    QCOMPARE(compact(first), edited);
    PreferencesDialog second;
    second.fromJson(first.toJson());
    QCOMPARE(compact(second), edited);
    QCOMPARE(second.mapEditorPage()->gridColour2().rgba(), qRgb(0xfe, 0xfd, 0xfc));
    QCOMPARE(second.generalPage()->lastUpdateCheck(), QStringLiteral("2026-12-19"));
}

void TestPreferencesDialog::cancelRestoresWhatTheDialogShowed()
{
    PreferencesDialog dialog;
    show(dialog);
    QSpinBox* gridSize = gridSizeBox(dialog);
    QVERIFY(gridSize);
    gridSize->setValue(64);
    // One edit goes through a spin box and one through load. Cancel must undo both: 64 returns to
    // 8 and false to true.
    dialog.generalPage()->load(QJsonObject{{"backupOnSave", false}});
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 64);
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 8);
    QVERIFY(dialog.generalPage()->backupOnSave());
    QCOMPARE(compact(dialog), QByteArray(freshDocument));
}

void TestPreferencesDialog::saveKeepsTheEdits()
{
    PreferencesDialog dialog;
    show(dialog);
    gridSizeBox(dialog)->setValue(64);
    QTest::mouseClick(button(dialog, "Save"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.toJson().object().value("mapEditor").toObject().value("gridSize").toInt(), 64);

    // The next round starts from the saved values.
    show(dialog);
    // Cancelling this round must give 64, not the original 8, because each showing records anew.
    gridSizeBox(dialog)->setValue(128);
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 64);
}

void TestPreferencesDialog::escapeAndCloseCancel()
{
    PreferencesDialog dialog;
    show(dialog);
    gridSizeBox(dialog)->setValue(64);
    // QDialog answers Escape with reject(), and closing a visible dialog ends there too, so both
    // must restore like the Cancel button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 8);

    show(dialog);
    gridSizeBox(dialog)->setValue(32);
    QVERIFY(dialog.close());
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 8);

    // A cancel without a show before it has nothing to restore.
    gridSizeBox(dialog)->setValue(40);
    // The two earlier showings recorded 8. That 40 stays shows that an old record is not applied
    // again.
    dialog.reject();
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 40);
}

// If the second show event recorded the values again, the record would hold 64 and Cancel would
// leave 64 instead of 8.
void TestPreferencesDialog::unminimisingKeepsTheSnapshot()
{
    PreferencesDialog dialog;
    show(dialog);
    gridSizeBox(dialog)->setValue(64);
    // Restoring a minimised window shows it again spontaneously.
    dialog.showMinimized();
    QCoreApplication::processEvents();
    dialog.showNormal();
    QCoreApplication::processEvents();
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 8);
}

void TestPreferencesDialog::cancelKeepsWhatTheUpdateCheckStored()
{
    PreferencesDialog dialog;
    // Set before the show, so the recorded value is 0.7.5 and a full restore would bring it back.
    dialog.generalPage()->setSkippedVersion("0.7.5");
    show(dialog);
    // These two setters run while the dialog is open. What they store must outlive Cancel, whereas
    // the grid size edited in the same showing goes back to 8.
    dialog.generalPage()->setSkippedVersion("0.8.0");
    dialog.generalPage()->setLastUpdateCheck("2026-12-19");
    gridSizeBox(dialog)->setValue(64);
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    QCOMPARE(dialog.generalPage()->skippedVersion(), QStringLiteral("0.8.0"));
    QCOMPARE(dialog.generalPage()->lastUpdateCheck(), QStringLiteral("2026-12-19"));
    QCOMPARE(dialog.mapEditorPage()->gridSize(), 8);
    const QJsonObject general = dialog.toJson().object().value("general").toObject();
    QCOMPARE(general.value("skippedVersion").toString(), QStringLiteral("0.8.0"));
}

void TestPreferencesDialog::pageListSwitchesPages()
{
    PreferencesDialog dialog;
    show(dialog);
    auto* list = dialog.findChild<QListWidget*>();
    auto* stack = dialog.findChild<QStackedWidget*>();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list. They are read after the show, when the list has been laid out.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(stack->currentWidget(), dialog.mapEditorPage());
    // The list is as wide as its titles, the pages get the rest.
    QVERIFY(list->width() < stack->width() / 3);
    const QRect first = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(stack->currentWidget(), dialog.generalPage());
}

void TestPreferencesDialog::emptiedSelectionKeepsThePage()
{
    PreferencesDialog dialog;
    show(dialog);
    auto* list = dialog.findChild<QListWidget*>();
    auto* stack = dialog.findChild<QStackedWidget*>();
    list->setCurrentRow(1);
    QCOMPARE(stack->currentWidget(), dialog.mapEditorPage());
    const QRect second = list->visualItemRect(list->item(1));
    // A click with Control held deselects the selected row. The list then has no selection, but
    // the stack must still show the page chosen last.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(stack->currentWidget(), dialog.mapEditorPage());
}

QTEST_MAIN(TestPreferencesDialog)
#include "tst_preferencesdialog.moc"
