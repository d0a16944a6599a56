/*
 * Tests the two preference pages, GeneralPage and MapEditorPage, by loading JSON objects, working
 * their fields and comparing the getters with what save returns. Fields are found by the label
 * text of their form row, so the wording of the labels is part of the test. The pages treat
 * missing or unusable values differently: GeneralPage falls back to its defaults, while
 * MapEditorPage keeps what it had. Many tests therefore load a known value first and the value
 * under test second.
 */
#include "widgets/generalpage.h"
#include "widgets/mapeditorpage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

Q_DECLARE_METATYPE(QJsonValue)

namespace {
// The field of the form row whose label reads `label`.
template <typename T> T* field(BasePreferencesPage& page, const QString& label)
{
    // Gives null if the page has no form layout, no row has this label, or the field is not a T.
    // The first matching row decides.
    auto* form = qobject_cast<QFormLayout*>(page.widget()->layout());
    if (!form)
        return nullptr;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
        // A row may lack a label or a field, as a header that spans the row does, so both items
        // are checked before use.
        auto* text = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        if (text && text->text() == label && fieldItem)
            return qobject_cast<T*>(fieldItem->widget());
    }
    return nullptr;
}

void show(QWidget& page)
{
    page.resize(400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

// QJsonObject keeps its keys sorted, so the text is the same whatever the order of insertion and
// can be compared as a whole.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The colour in the middle of a button's swatch.
// Where a text-less check box takes clicks.
QPoint indicatorCentre(QCheckBox* box)
{
    // The style works out the indicator from the box's own size and state, which initFrom copies.
    // The middle of the widget would not do, since a stretched box has empty space there that
    // takes no clicks.
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

QRgb swatchCentre(QPushButton* button)
{
    // The pixmap is requested in the icon size of the colour buttons, 48 × 16, so (24, 8) is its
    // middle.
    return button->icon().pixmap(QSize(48, 16)).toImage().pixel(24, 8);
}
} // namespace

class TestPreferencePages : public QObject
{
    Q_OBJECT

private slots:
    void formRowsAreInOrder_data();
    void formRowsAreInOrder();
    void generalDefaults();
    void generalEmptyObjectRestoresDefaults();
    void updateIntervalLoads_data();
    void updateIntervalLoads();
    void versionCheckOffDisablesFrequency();
    void mapEditorEmptyObjectChangesNothing();
    void mapEditorNumbersLoad_data();
    void mapEditorNumbersLoad();
    void mapEditorMistypedBooleanKeepsTheBox();
    void coloursLoad_data();
    void coloursLoad();
    void colourPickerChangesOnlyTheColourItWasOpenedFor();
    void cancelledColourPickerChangesNothing();
};

void TestPreferencePages::formRowsAreInOrder_data()
{
    QTest::addColumn<bool>("general");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("general") << true
                             << QStringList{"General Settings", "Create a backup when saving",
                                            "Updates", "Check for updates on startup",
                                            "Check frequency"};
    QTest::newRow("map editor") << false << QStringList{"Map Editor",
                                                        "Render checker board beneath maps",
                                                        "Grid colour",
                                                        "Alternate colour",
                                                        "Enable grid line overlay",
                                                        "Grid size (in pixels)",
                                                        "Default magnification"};
}

void TestPreferencePages::formRowsAreInOrder()
{
    QFETCH(bool, general);
    QFETCH(QStringList, rows);
    GeneralPage generalPage;
    MapEditorPage mapPage;
    // One side is cast to the base class so that both branches have a common type and the result
    // stays a reference to the page itself.
    BasePreferencesPage& page = general ? static_cast<BasePreferencesPage&>(generalPage) : mapPage;
    QCOMPARE(page.windowTitle(),
             general ? QStringLiteral("General") : QStringLiteral("Map Editor"));
    auto* form = qobject_cast<QFormLayout*>(page.widget()->layout());
    QVERIFY(form);
    // The count is compared first, because the loop indexes the form by the expected rows.
    QCOMPARE(form->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        // Headers span the row; every other row is a label beside a text-less field.
        QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole);
        QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
        QWidget* text = spanning ? spanning->widget() : label->widget();
        QCOMPARE(qobject_cast<QLabel*>(text)->text(), rows.at(row));
        if (!spanning) {
            // The field is looked up after the header case is excluded, as a spanning row has no
            // separate field.
            QWidget* widget = form->itemAt(row, QFormLayout::FieldRole)->widget();
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                QVERIFY(button->text().isEmpty());
        }
    }
}

void TestPreferencePages::generalDefaults()
{
    GeneralPage page;
    QCOMPARE(compact(page.save()),
             QStringLiteral("{\"backupOnSave\":true,\"lastUpdateCheck\":\"\",\"skippedVersion\":"
                            "\"\",\"updateInterval\":\"weekly\",\"versionCheckEnabled\":true}"));
    // The saved word is "weekly" in lower case, while the combo box shows "Weekly".
    QCOMPARE(field<QComboBox>(page, "Check frequency")->currentText(), QStringLiteral("Weekly"));
    QVERIFY(field<QComboBox>(page, "Check frequency")->isEnabled());
}

void TestPreferencePages::generalEmptyObjectRestoresDefaults()
{
    GeneralPage page;
    // Moves each of the five settings away from its default, so that the empty object below has
    // something to restore in each.
    page.load(QJsonObject{{"backupOnSave", false},
                          {"versionCheckEnabled", false},
                          {"updateInterval", "daily"},
                          {"skippedVersion", "0.9.1"},
                          {"lastUpdateCheck", "2026-12-01"}});
    QVERIFY(!page.backupOnSave());
    QVERIFY(!page.versionCheckEnabled());
    QCOMPARE(page.updateInterval(), QStringLiteral("daily"));
    QCOMPARE(page.skippedVersion(), QStringLiteral("0.9.1"));
    QCOMPARE(page.lastUpdateCheck(), QStringLiteral("2026-12-01"));

    page.load(QJsonObject());
    QVERIFY(page.backupOnSave());
    QVERIFY(page.versionCheckEnabled());
    QCOMPARE(page.updateInterval(), QStringLiteral("weekly"));
    QVERIFY(page.skippedVersion().isEmpty());
    QVERIFY(page.lastUpdateCheck().isEmpty());
    // Restoring the version check must also enable the frequency again, which the first load had
    // switched off.
    QVERIFY(field<QComboBox>(page, "Check frequency")->isEnabled());
}

void TestPreferencePages::updateIntervalLoads_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("interval");
    QTest::newRow("monthly") << QJsonValue("monthly") << "monthly";
    QTest::newRow("daily") << QJsonValue("daily") << "daily";
    QTest::newRow("unknown word") << QJsonValue("hourly") << "weekly";
    // Matching is done on the saved word and respects case, so the visible text "Monthly" counts
    // as unknown.
    QTest::newRow("item text") << QJsonValue("Monthly") << "weekly";
    QTest::newRow("number") << QJsonValue(5) << "weekly";
}

void TestPreferencePages::updateIntervalLoads()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, interval);
    GeneralPage page;
    // Starts from "daily", so that a result of "weekly" means a fall back to the default and not a
    // value left over.
    page.load(QJsonObject{{"updateInterval", "daily"}});
    page.load(QJsonObject{{"updateInterval", value}});
    QCOMPARE(page.updateInterval(), interval);
    // The page saves the interval it settled on, not the unknown word it was given.
    QCOMPARE(page.save().value("updateInterval").toString(), interval);
}

void TestPreferencePages::versionCheckOffDisablesFrequency()
{
    GeneralPage page;
    // The page is shown so that the box has its final geometry when the click position is worked
    // out.
    show(page);
    auto* box = field<QCheckBox>(page, "Check for updates on startup");
    auto* frequency = field<QComboBox>(page, "Check frequency");
    QVERIFY(box && frequency);

    // The box starts checked, so the first click turns the check off and the second turns it on
    // again.
    QTest::mouseClick(box, Qt::LeftButton, {}, indicatorCentre(box));
    QVERIFY(!page.versionCheckEnabled());
    QVERIFY(!frequency->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, indicatorCentre(box));
    QVERIFY(frequency->isEnabled());

    // Loading must disable the frequency just as a click does.
    page.load(QJsonObject{{"versionCheckEnabled", false}});
    QVERIFY(!box->isChecked());
    QVERIFY(!frequency->isEnabled());
}

void TestPreferencePages::mapEditorEmptyObjectChangesNothing()
{
    MapEditorPage page;
    const QJsonObject edited{{"checkerBoard", false},    {"gridColour1", "#102030"},
                             {"gridColour2", "#a0b0c0"}, {"overlayGrid", false},
                             {"gridSize", 32},           {"defaultZoom", 2}};
    page.load(edited);
    // What was loaded comes back unchanged, with the same six keys and the colours in lower case.
    QCOMPARE(page.save(), edited);
    // An object without any keys must leave the edited values in place, unlike on the general
    // page.
    page.load(QJsonObject());
    QCOMPARE(page.save(), edited);
    QVERIFY(!page.checkerBoard());
    QVERIFY(!page.overlayGrid());
    QCOMPARE(page.gridSize(), 32);
    QCOMPARE(page.defaultZoom(), 2);
    QCOMPARE(page.gridColour1().rgba(), qRgb(0x10, 0x20, 0x30));
    QCOMPARE(page.gridColour2().rgba(), qRgb(0xa0, 0xb0, 0xc0));
}

void TestPreferencePages::mapEditorNumbersLoad_data()
{
    // The page starts at grid size 24 and magnification 3.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("gridSize");
    QTest::addColumn<int>("zoom");
    // Grid sizes are limited to 8 to 256: 300 becomes 256, and 4 in the next row becomes 8.
    QTest::newRow("size above range") << "gridSize" << QJsonValue(300) << 256 << 3;
    QTest::newRow("size below range") << "gridSize" << QJsonValue(4) << 8 << 3;
    // A size inside the range is kept as it is and not rounded to a step.
    QTest::newRow("size between steps") << "gridSize" << QJsonValue(12) << 12 << 3;
    QTest::newRow("size as string") << "gridSize" << QJsonValue("16") << 24 << 3;
    // A value that is not a whole number is ignored rather than rounded; strings and booleans are
    // dropped in the same way.
    QTest::newRow("size fractional") << "gridSize" << QJsonValue(12.5) << 24 << 3;
    QTest::newRow("size boolean") << "gridSize" << QJsonValue(true) << 24 << 3;
    // Magnification is limited to 1 to 8, so 0 becomes 1 and 9 becomes 8.
    QTest::newRow("zoom below range") << "defaultZoom" << QJsonValue(0) << 24 << 1;
    QTest::newRow("zoom above range") << "defaultZoom" << QJsonValue(9) << 24 << 8;
    QTest::newRow("zoom in range") << "defaultZoom" << QJsonValue(6) << 24 << 6;
    QTest::newRow("zoom as string") << "defaultZoom" << QJsonValue("5") << 24 << 3;
}

void TestPreferencePages::mapEditorNumbersLoad()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(int, gridSize);
    QFETCH(int, zoom);
    MapEditorPage page;
    page.load(QJsonObject{{"gridSize", 24}, {"defaultZoom", 3}});
    // Loads one key alone, so the comparison of the other number shows that a missing key leaves
    // its setting untouched.
    page.load(QJsonObject{{key, value}});
    QCOMPARE(page.gridSize(), gridSize);
    QCOMPARE(page.defaultZoom(), zoom);
    QCOMPARE(field<QSpinBox>(page, "Grid size (in pixels)")->value(), gridSize);
    QCOMPARE(page.save().value("gridSize").toInt(), gridSize);
    QCOMPARE(page.save().value("defaultZoom").toInt(), zoom);
}

void TestPreferencePages::mapEditorMistypedBooleanKeepsTheBox()
{
    MapEditorPage page;
    page.load(QJsonObject{{"checkerBoard", false}, {"overlayGrid", true}});
    // Each wrong type would flip its box if it were converted: "yes" to true, where false was
    // loaded, and 0 to false, where true was loaded.
    page.load(QJsonObject{{"checkerBoard", "yes"}, {"overlayGrid", 0}});
    QVERIFY(!page.checkerBoard());
    QVERIFY(page.overlayGrid());
    QVERIFY(!field<QCheckBox>(page, "Render checker board beneath maps")->isChecked());
}

void TestPreferencePages::coloursLoad_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("saved");
    // Colours are saved as # and six lower-case hex digits, whatever way they were written, so
    // "red" is saved as "#ff0000".
    QTest::newRow("hex") << QJsonValue("#C0FFEE") << "#c0ffee";
    QTest::newRow("colour word") << QJsonValue("red") << "#ff0000";
    // Text that names no colour, empty text and numbers leave the colour loaded before, #123456.
    QTest::newRow("no colour name") << QJsonValue("banana") << "#123456";
    QTest::newRow("empty") << QJsonValue("") << "#123456";
    QTest::newRow("number") << QJsonValue(0x404040) << "#123456";
}

void TestPreferencePages::coloursLoad()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, saved);
    MapEditorPage page;
    show(page);
    page.load(QJsonObject{{"gridColour1", "#123456"}});
    page.load(QJsonObject{{"gridColour1", value}});
    QCOMPARE(page.gridColour1().name(), saved);
    QCOMPARE(page.save().value("gridColour1").toString(), saved);
    // The second colour keeps its default, #505050, as the object has no key for it.
    QCOMPARE(page.gridColour2().name(), QStringLiteral("#505050"));
    // The swatch on the button must follow the loaded colour, not just the stored value.
    QCOMPARE(swatchCentre(field<QPushButton>(page, "Grid colour")), QColor(saved).rgba());
}

void TestPreferencePages::colourPickerChangesOnlyTheColourItWasOpenedFor()
{
    MapEditorPage page;
    show(page);
    auto* button1 = field<QPushButton>(page, "Grid colour");
    auto* button2 = field<QPushButton>(page, "Alternate colour");
    // Both colour buttons share one dialog, so the page has to remember which colour the dialog
    // was opened for.
    auto* dialog = page.findChild<QColorDialog*>();
    QVERIFY(button1 && button2 && dialog);
    QCOMPARE(button1->iconSize(), QSize(48, 16));
    QCOMPARE(swatchCentre(button1), qRgb(64, 64, 64));

    // The press alone opens the picker on the colour it edits.
    QTest::mousePress(button1, Qt::LeftButton, {}, button1->rect().center());
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->currentColor().rgba(), qRgb(64, 64, 64));
    // Ends the press from above, so that the button is not left held down for the rest of the
    // test.
    QTest::mouseRelease(button1, Qt::LeftButton, {}, button1->rect().center());
    dialog->setCurrentColor(QColor(200, 10, 10));
    dialog->accept();
    QCOMPARE(page.gridColour1().rgba(), qRgb(200, 10, 10));
    QCOMPARE(page.gridColour2().rgba(), qRgb(80, 80, 80));
    QCOMPARE(swatchCentre(button1), qRgb(200, 10, 10));

    QTest::mouseClick(button2, Qt::LeftButton, {}, button2->rect().center());
    QTRY_VERIFY(dialog->isVisible());
    // The shared dialog last held (200, 10, 10). It must now start from the second colour, not
    // from the previous choice.
    QCOMPARE(dialog->currentColor().rgba(), qRgb(80, 80, 80));
    dialog->setCurrentColor(QColor(10, 10, 200));
    dialog->accept();
    // Accepting for the second button must not write to the first colour again, which would happen
    // if the first opening were still in effect.
    QCOMPARE(page.gridColour1().rgba(), qRgb(200, 10, 10));
    QCOMPARE(page.gridColour2().rgba(), qRgb(10, 10, 200));
    QCOMPARE(swatchCentre(button1), qRgb(200, 10, 10));
    QCOMPARE(swatchCentre(button2), qRgb(10, 10, 200));
    QCOMPARE(page.save().value("gridColour2").toString(), QStringLiteral("#0a0ac8"));
}

void TestPreferencePages::cancelledColourPickerChangesNothing()
{
    MapEditorPage page;
    show(page);
    auto* dialog = page.findChild<QColorDialog*>();
    page.showColourPicker(2);
    QTRY_VERIFY(dialog->isVisible());
    // The dialog's current colour changes while it is open, but the page must take it over only
    // when the dialog is accepted.
    dialog->setCurrentColor(Qt::green);
    dialog->reject();
    // The page has colours 1 and 2. For 3 the dialog, just hidden by reject, must stay closed.
    page.showColourPicker(3);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(page.gridColour1().rgba(), qRgb(64, 64, 64));
    QCOMPARE(page.gridColour2().rgba(), qRgb(80, 80, 80));
}

QTEST_MAIN(TestPreferencePages)
#include "tst_preferencepages.moc"
