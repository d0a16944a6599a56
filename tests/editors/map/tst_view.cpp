/*
 * Works whole map pages the way a user would and checks what reaches the map, the undo stack and
 * the canvas. Most tests start from a PageFixture holding a page, its map and an undo stack; a few
 * build a View and a MapProject by hand to control what is shown or set. Input goes in through
 * palette actions, keys, scroll bar buttons or an attached ToolBar, and results are read from the
 * tile layer, the stack count and the grid's view metrics. Modal dialogs block the call that opens
 * them, so answerModal() has to be called before the action that leads to one.
 */
#include "editors/map/toolbar.h"
#include "viewfixture.h"
#include "widgets/exportmapdialog.h"
#include "widgets/messagedialog.h"
#include "widgets/paintcounter.h"
#include "widgets/resizemapdialog.h"
#include "widgets/scrollbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using MapEditor::ToolBar;

namespace {

// The bar's buttons top to bottom or left to right: [+][-] bar [-][+].
QList<QPushButton*> barButtons(ScrollBar* bar)
{
    QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
    // The buttons of one bar lie along a single axis, so x + y orders them for a horizontal and a
    // vertical bar alike.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->pos().x() + a->pos().y() < b->pos().x() + b->pos().y();
    });
    return buttons;
}

// A tool bar that tells how many receivers a signal has.
struct CountingBar : ToolBar
{
    CountingBar()
        : ToolBar(nullptr)
    {}
    // receivers() is protected in QObject, hence the subclass. It takes the string made by
    // SIGNAL(), and a QSignalSpy on the same signal would count as a receiver too.
    int receiversOf(const char* signal) const { return receivers(signal); }
};

// Joins the labels at any depth below the widget into one string, so a test can search for a text
// without knowing which label holds it.
QString shownTexts(QWidget* widget)
{
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

// Runs f on the next modal dialog once it is open.
template <typename F> void answerModal(F f)
{
    // The zero timer fires once an event loop runs again, which is the dialog's own loop if the
    // caller opens one next. f is copied into the timer's lambda, but whatever f captured by
    // reference must still be alive then. If no modal dialog is open, f is skipped without a
    // message, and the test has to notice that from its results.
    QTimer::singleShot(0, qApp, [f] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            f(modal);
        }
    });
}

} // namespace

// Tests share no state through this class; what they need is built inside the slot and goes away
// with it.
class TestView : public QObject
{
    Q_OBJECT

private slots:
    void thePageStartsInDrawWithTheGridOff()
    {
        PageFixture f;
        QCOMPARE(f.grid()->mode(), Ui::Draw);
        QVERIFY(f.tools()->action(Ui::Draw)->isChecked());
        QVERIFY(!f.tools()->action(Ui::Grid)->isChecked());
        QCOMPARE(f.page->orientation(), Qt::Vertical);
        QCOMPARE(f.page->focusPolicy(), Qt::ClickFocus);
        // Canvas and palette pass their focus on to the page, so key presses end up at the page
        // whichever of them was clicked.
        QCOMPARE(f.grid()->focusProxy(), f.page.get());
        QCOMPARE(f.tools()->focusProxy(), f.page.get());
        QCOMPARE(f.page->viewportSize(), QSize(40, 32));
        // 40 x 32 is 1280 cells at two bytes each, which gives 2560.
        QCOMPARE(f.page->infoText(), QStringLiteral("40x32 (2560 bytes)"));
        QVERIFY(f.grid()->isEnabled());
        // The palette sits right of the canvas, at the top.
        QVERIFY(f.tools()->geometry().left() > f.grid()->geometry().right());
    }

    void theRowPlusAtTheEndAddsARowAtTheBottom()
    {
        PageFixture f;
        ToolBar bar(nullptr);
        f.page->setToolBar(&bar);
        // Tile 7 marks the last row, so the test can tell at which end a row was added or removed.
        f.map->tileLayer()->setCell(QPoint(0, 31),
                                    TileMap::TileData{7, false, false, false, 0, true});
        const QList<QPushButton*> buttons = barButtons(f.page->verticalBar());
        QCOMPARE(buttons.size(), 4);
        QTest::mouseClick(buttons.last(), Qt::LeftButton);
        QCOMPARE(f.map->tileLayer()->size(), QSize(40, 33));
        // The marker is still in row 31, so the new row 32 went in below it.
        QCOMPARE(f.map->tileLayer()->cellAt(QPoint(0, 31)).index, 7);
        QCOMPARE(f.page->infoText(), QStringLiteral("40x33 (2640 bytes)"));
        QCOMPARE(bar.mapSizeText(), QStringLiteral("40x33 (2640 bytes)"));
        QCOMPARE(f.stack.count(), 1);
        // The inner minus at the start takes the first row, the horizontal bar columns.
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        QTest::mouseClick(barButtons(f.page->horizontalBar()).first(), Qt::LeftButton);
        QCOMPARE(f.map->tileLayer()->size(), QSize(41, 32));
        // The marker started at (0, 31). Losing the first row moved it up to (0, 30), and the
        // column added at the left moved it to (1, 30). The size is now 41 x 32, or 1312 cells and
        // 2624 bytes.
        QCOMPARE(f.map->tileLayer()->cellAt(QPoint(1, 30)).index, 7);
        QCOMPARE(bar.mapSizeText(), QStringLiteral("41x32 (2624 bytes)"));
    }

    void thePlusAtTheSizeLimitIsRefused()
    {
        // The width already has the most cells a side may have, while the total of 9999 cells is
        // far below the other limit.
        PageFixture f(QSize(9999, 1));
        QTest::mouseClick(barButtons(f.page->horizontalBar()).last(), Qt::LeftButton);
        QCOMPARE(f.map->tileLayer()->size(), QSize(9999, 1));
        QCOMPARE(f.stack.count(), 0);
        auto* warning = f.page->findChild<MessageDialog*>();
        // The click has already returned while the warning is still open, so the page must show it
        // without blocking.
        QVERIFY(warning);
        QVERIFY(warning->isVisible());
        QVERIFY(shownTexts(warning).contains(QStringLiteral("Resize Map")));
        QVERIFY(shownTexts(warning).contains(QStringLiteral(
            "A map can have at most 9999 cells a side and 16,777,216 cells in all")));
        warning->close();
        // Rows still grow.
        QTest::mouseClick(barButtons(f.page->verticalBar()).last(), Qt::LeftButton);
        // 9999 x 2 is 19,998 cells, within both limits, so the refusal above depended on the side
        // and not on the map as such.
        QCOMPARE(f.map->tileLayer()->size(), QSize(9999, 2));
    }

    void resizingToTheSameSizeRecordsNothing()
    {
        PageFixture f;
        f.trigger(Ui::Resize);
        ResizeMapDialog* dialog = f.page->resizeDialog();
        // The dialog may appear some time after the trigger returns, so this waits and processes
        // events instead of checking once.
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->size(), QSize(40, 32));
        dialog->accept();
        // Accepting the unchanged 40 x 32 must not leave an empty step on the undo stack.
        QCOMPARE(f.stack.count(), 0);
        QCOMPARE(f.map->tileLayer()->size(), QSize(40, 32));
    }

    void resizingKeepsTheContentAtTheAnchor()
    {
        PageFixture f;
        // Set directly on the layer, past the undo stack, so the count of 1 checked later belongs
        // to the resize alone.
        f.map->tileLayer()->setCell(QPoint(0, 0),
                                    TileMap::TileData{7, false, false, false, 0, true});
        f.trigger(Ui::Resize);
        ResizeMapDialog* dialog = f.page->resizeDialog();
        QTRY_VERIFY(dialog->isVisible());
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        QCOMPARE(boxes.size(), 2);
        boxes.at(0)->setValue(50);
        boxes.at(1)->setValue(40);
        // With this anchor the growth is split evenly between both sides: 10 more columns and 8
        // more rows move the content by 5 and 4, so the tile from (0, 0) is expected at (5, 4).
        dialog->setAnchor(132);
        dialog->accept();
        QCOMPARE(f.map->tileLayer()->size(), QSize(50, 40));
        QCOMPARE(f.map->tileLayer()->cellAt(QPoint(5, 4)).index, 7);
        QCOMPARE(f.stack.count(), 1);
        QCOMPARE(f.page->infoText(), QStringLiteral("50x40 (4000 bytes)"));
    }

    void aResizeOverTheLimitIsRefused()
    {
        PageFixture f;
        ResizeMapDialog* dialog = f.page->resizeDialog();
        // The dialog is not opened through the page here, so the test gives it the current size
        // itself.
        dialog->setSize(QSize(40, 32));
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        // Either side is within 9999, but 5000 x 5000 is 25,000,000 cells, more than the
        // 16,777,216 allowed in all.
        boxes.at(0)->setValue(5000);
        boxes.at(1)->setValue(5000);
        // Past the dialog's own check, the page refuses as well.
        QVERIFY(QMetaObject::invokeMethod(f.page.get(), "resizeMap"));
        QCOMPARE(f.map->tileLayer()->size(), QSize(40, 32));
        QCOMPARE(f.stack.count(), 0);
        auto* warning = f.page->findChild<MessageDialog*>();
        QVERIFY(warning && warning->isVisible());
    }

    void exportEmitsTheChosenPartsInOrder_data()
    {
        // The three flags stand for map, tiles and palette, in the order of the check boxes and of
        // the expected signals.
        QTest::addColumn<QList<bool>>("parts");
        QTest::newRow("all") << QList<bool>{true, true, true};
        QTest::newRow("map only") << QList<bool>{true, false, false};
        QTest::newRow("tiles and palette") << QList<bool>{false, true, true};
    }

    void exportEmitsTheChosenPartsInOrder()
    {
        QFETCH(QList<bool>, parts);
        PageFixture f;
        QTemporaryDir folder;
        QList<QPair<QString, QUuid>> sent;
        QStringList order;
        // Each of the three receivers notes its name in order and its arguments in sent, so both
        // lists grow together and index i means the same signal in both.
        connect(f.page.get(), &View::exportTileMap, this, [&](QString dir, QUuid id) {
            order << QStringLiteral("map");
            sent << qMakePair(dir, id);
        });
        connect(f.page.get(), &View::exportTiles, this, [&](QString dir, QUuid id) {
            order << QStringLiteral("tiles");
            sent << qMakePair(dir, id);
        });
        connect(f.page.get(), &View::exportTilePalette, this, [&](QString dir, QUuid id) {
            order << QStringLiteral("palette");
            sent << qMakePair(dir, id);
        });
        QString title;
        // Two dialogs follow one another, so the handlers are nested. The outer one runs in the
        // loop of the parts dialog and queues the inner one before accepting; that one then fires
        // in the loop of the folder chooser. Queued together up front, both would run on the first
        // dialog.
        answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ExportMapDialog*>(modal);
            QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
            for (int i = 0; i < 3; ++i) {
                boxes.at(i)->setChecked(parts.at(i));
            }
            answerModal([&](QWidget* next) {
                auto* chooser = qobject_cast<QFileDialog*>(next);
                title = next->windowTitle();
                chooser->setDirectory(folder.path());
                chooser->selectFile(folder.path());
                // accept() is protected in QFileDialog but public in QDialog, so the call goes
                // through the base class; being virtual, it still runs the chooser's own version.
                static_cast<QDialog*>(chooser)->accept();
            });
            dialog->accept();
        });
        // Returns after both dialogs have closed, so the locals captured by reference outlive the
        // handlers and the lists are complete below.
        f.trigger(Ui::Save);
        QCOMPARE(title, QStringLiteral("Choose a directory to export anim into"));
        QStringList expectedOrder;
        QList<QUuid> ids;
        if (parts.at(0)) {
            expectedOrder << QStringLiteral("map");
            ids << f.map->id();
        }
        if (parts.at(1)) {
            expectedOrder << QStringLiteral("tiles");
            ids << f.tiles->id();
        }
        if (parts.at(2)) {
            expectedOrder << QStringLiteral("palette");
            ids << f.palette->id();
        }
        // Equal orders also mean equal lengths, which keeps ids.at(i) within range in the loop
        // below.
        QCOMPARE(order, expectedOrder);
        for (int i = 0; i < sent.size(); ++i) {
            // Temporary folders are often reached through symbolic links; canonical paths make two
            // spellings of the same folder equal.
            QCOMPARE(QDir(sent.at(i).first).canonicalPath(), QDir(folder.path()).canonicalPath());
            QCOMPARE(sent.at(i).second, ids.at(i));
        }
    }

    void cancellingEitherExportDialogSendsNothing_data()
    {
        QTest::addColumn<bool>("atFolder");
        // The first row rejects the dialog for the parts, the second accepts it and rejects the
        // folder chooser after it.
        QTest::newRow("parts") << false;
        QTest::newRow("folder") << true;
    }

    void cancellingEitherExportDialogSendsNothing()
    {
        QFETCH(bool, atFolder);
        PageFixture f;
        QSignalSpy map(f.page.get(), &View::exportTileMap);
        answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ExportMapDialog*>(modal);
            // With the map part checked, a signal would be due if the export went ahead, so
            // silence really comes from the cancelling.
            dialog->findChildren<QCheckBox*>().first()->setChecked(true);
            if (!atFolder) {
                dialog->reject();
                // Leaves before a second handler is queued, since no folder chooser may follow a
                // rejected first dialog.
                return;
            }
            answerModal([](QWidget* next) { qobject_cast<QDialog*>(next)->reject(); });
            dialog->accept();
        });
        f.trigger(Ui::Save);
        QVERIFY(map.isEmpty());
    }

    void theToolBarServesOnlyTheAttachedPage()
    {
        PageFixture a;
        PageFixture b(QSize(20, 10));
        // The two maps differ in size, transparency and background, so values carried over from
        // the wrong page show up in the bar.
        a.map->setTileTransparencyIndex(3);
        b.map->setBackgroundTileIndex(5);
        b.map->spriteLayerVisible();
        CountingBar bar;
        QSignalSpy transparency(&bar, &ToolBar::transparencyIndexChanged);
        QSignalSpy viewport(&bar, &ToolBar::viewPortChanged);
        a.page->setToolBar(&bar);
        // Attaching the same bar again must not connect it twice; the receiver count of 1 below
        // depends on that.
        a.page->setToolBar(&bar);
        // Attaching fills the bar from the map without sending its signals, which would otherwise
        // come back to the page as if the user had made the edits.
        QVERIFY(transparency.isEmpty() && viewport.isEmpty());
        QCOMPARE(bar.transparencyIndex(), 3);
        QCOMPARE(bar.mapSizeText(), QStringLiteral("40x32 (2560 bytes)"));
        // Counts on the snap signal because no spy listens to it; the two spied signals would
        // report one receiver too many.
        QCOMPARE(bar.receiversOf(SIGNAL(snapToValueChanged(int))), 1);
        bar.setSnap(4);
        QCOMPARE(a.page->snap(), 4);
        QCOMPARE(a.grid()->viewMetrics().snap(), 4);
        QCOMPARE(b.page->snap(), 1);

        a.page->clearToolBar();
        QCOMPARE(bar.receiversOf(SIGNAL(snapToValueChanged(int))), 0);
        b.page->setToolBar(&bar);
        // The bar must now show the values of b: transparency -1 and not the 3 of a, and snap 1
        // and not the 4 set while a was attached.
        QCOMPARE(bar.transparencyIndex(), -1);
        QCOMPARE(bar.backgroundTileIndex(), 5);
        QCOMPARE(bar.snap(), 1);
        QCOMPARE(bar.mapSizeText(), QStringLiteral("20x10 (400 bytes)"));
        bar.setTransparencyIndex(6);
        QCOMPARE(b.map->tileTransparencyIndex(), 6);
        QCOMPARE(b.grid()->transparencyIndex(), 6);
        // a was detached before the change to 6, so its map keeps 3.
        QCOMPARE(a.map->tileTransparencyIndex(), 3);
        bar.setBackgroundTileIndex(2);
        QCOMPARE(b.map->backgroundTileIndex(), 2);
        QCOMPARE(b.grid()->backgroundTileIndex(), 2);

        QAction* objects = nullptr;
        for (QAction* action : bar.actions()) {
            if (action->text() == QStringLiteral("Objects")) {
                objects = action;
            }
        }
        // Objects was on, so triggering it hides the object layer, and just on the map of the
        // attached page.
        objects->trigger();
        QVERIFY(!b.map->objectLayer()->isVisible());
        QVERIFY(a.map->objectLayer()->isVisible());
        // Attaching a different bar lets go of the first.
        ToolBar other(nullptr);
        b.page->setToolBar(&other);
        QCOMPARE(bar.receiversOf(SIGNAL(snapToValueChanged(int))), 0);
        // The new bar takes over the state of b, whose object layer was hidden through the first
        // bar.
        QVERIFY(!other.objectsVisible());
    }

    void theViewportWaitsForItsToggle()
    {
        PageFixture f;
        ToolBar bar(nullptr);
        f.page->setToolBar(&bar);
        bar.setViewportSize(QSize(10, 8));
        QCOMPARE(f.page->viewportSize(), QSize(10, 8));
        // The page remembers the new size at once, but the canvas gets it when the viewport is
        // switched on.
        QVERIFY(!f.grid()->viewMetrics().viewportEnabled());
        f.trigger(Ui::ToggleViewport);
        QVERIFY(f.grid()->viewMetrics().viewportEnabled());
        QCOMPARE(f.grid()->viewMetrics().viewportSize(), QSize(10, 8));
        bar.setViewportSize(QSize(12, 8));
        // While the viewport is on, the canvas stays at 10x8; switching it off and on again brings
        // in 12x8.
        QCOMPARE(f.grid()->viewMetrics().viewportSize(), QSize(10, 8));
        f.trigger(Ui::ToggleViewport);
        f.trigger(Ui::ToggleViewport);
        QCOMPARE(f.grid()->viewMetrics().viewportSize(), QSize(12, 8));
    }

    void pickingACellTakesItsFlags()
    {
        PageFixture f;
        // After the index 3 come rotate, flip and mirror, here on, off and on.
        f.map->tileLayer()->setCell(QPoint(5, 5), TileMap::TileData{3, true, false, true, 0, true});
        // Flip is on beforehand, so picking has to clear flags the cell lacks and not merely set
        // those it has.
        f.tools()->setActionChecked(Ui::Flip, true);
        QSignalSpy picked(f.page.get(), &View::tilePicked);
        f.trigger(Ui::Pick);
        QCOMPARE(f.grid()->mode(), Ui::Pick);
        f.clickCell(QPoint(5, 5));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), 3);
        QVERIFY(f.tools()->action(Ui::RotateCW)->isChecked());
        QVERIFY(f.tools()->action(Ui::Mirror)->isChecked());
        QVERIFY(!f.tools()->action(Ui::Flip)->isChecked());
        // Picking is good for one click; the page goes back to Draw, and the next click places the
        // picked tile with its flags.
        QCOMPARE(f.grid()->mode(), Ui::Draw);
        f.clickCell(QPoint(8, 8));
        const TileMap::TileData drawn = f.map->tileLayer()->cellAt(QPoint(8, 8));
        QCOMPARE(drawn.index, 3);
        QVERIFY(drawn.rotate && drawn.mirror && !drawn.flip);
    }

    void theMiddleButtonPicksToo()
    {
        PageFixture f;
        f.map->tileLayer()->setCell(QPoint(2, 2),
                                    TileMap::TileData{9, false, true, false, 0, true});
        QSignalSpy picked(f.page.get(), &View::tilePicked);
        // The page is still in Draw here: the middle button picks without the Pick tool being
        // chosen first.
        f.click(f.centreOf(QPoint(2, 2)), Qt::MiddleButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), 9);
        QVERIFY(f.tools()->action(Ui::Flip)->isChecked());
    }

    void toolsAndModesReachTheCanvas()
    {
        PageFixture f;
        QSignalSpy anim(f.page.get(), &View::placeAnimModeEnabled);
        QSignalSpy sprite(f.page.get(), &View::placeSpriteModeEnabled);
        f.page->setMode(Ui::PlaceAnim);
        QCOMPARE(f.grid()->mode(), Ui::PlaceAnim);
        QVERIFY(f.tools()->action(Ui::PlaceAnim)->isChecked());
        // Setting the mode it already has must not announce it a second time, hence one signal
        // below.
        f.page->setMode(Ui::PlaceAnim);
        QCOMPARE(anim.size(), 1);
        f.trigger(Ui::PlaceSprite);
        QCOMPARE(sprite.size(), 1);
        QTest::keyClick(f.page.get(), Qt::Key_S);
        QCOMPARE(f.grid()->mode(), Ui::Select);
        const int zoom = f.grid()->viewMetrics().zoom();
        QTest::keyClick(f.page.get(), Qt::Key_Minus);
        QCOMPARE(f.grid()->viewMetrics().zoom(), zoom - 1);
        QTest::keyClick(f.page.get(), Qt::Key_Equal);
        QCOMPARE(f.grid()->viewMetrics().zoom(), zoom);
        QTest::keyClick(f.page.get(), Qt::Key_Right);
        QCOMPARE(f.grid()->viewMetrics().scroll().x(), 1);
        QCOMPARE(f.page->horizontalBar()->scrollBar()->value(), 1);
        // Scrolling works both ways: the key above moved the canvas and the bar followed, here the
        // bar moves and the canvas has to follow.
        f.page->horizontalBar()->scrollBar()->setValue(3);
        QCOMPARE(f.grid()->viewMetrics().scroll().x(), 3);
        f.trigger(Ui::RotateCW);
        QVERIFY(f.grid()->rotated());
        // Ids without a meaning on the map do nothing.
        QVERIFY(QMetaObject::invokeMethod(f.page.get(), "toolPaletteClicked",
                                          Q_ARG(Brimlark::ToolButton, Ui::Crop)));
        QVERIFY(QMetaObject::invokeMethod(f.page.get(), "toolPaletteClicked",
                                          Q_ARG(Brimlark::ToolButton, Ui::ShrinkToFit)));
        QCOMPARE(f.grid()->viewMetrics().zoom(), 1);
    }

    void theGridButtonFollowsTheLinesAndOnlyTheUserWritesTheMap()
    {
        PageFixture f;
        f.page->setGridVisible(true);
        QVERIFY(f.grid()->gridLinesVisible());
        QVERIFY(f.tools()->action(Ui::Grid)->isChecked());
        // Showing the grid from code changes the lines and the button but leaves the flag stored
        // in the map alone.
        QVERIFY(!f.map->gridVisible());
        f.page->setGridFlag(false);
        QVERIFY(!f.grid()->gridLinesVisible());
        QVERIFY(!f.tools()->action(Ui::Grid)->isChecked());
        f.page->setGridFlag(true);
        // The repeated call must leave the grid on; code that toggled instead of setting would
        // turn it off here.
        f.page->setGridFlag(true);
        QVERIFY(f.tools()->action(Ui::Grid)->isChecked());
        QVERIFY(!f.map->gridVisible());
        QTest::keyClick(f.page.get(), Qt::Key_G);
        QVERIFY(!f.grid()->gridLinesVisible());
        QVERIFY(!f.tools()->action(Ui::Grid)->isChecked());
        // The first press turned the grid off, which matches the map's stored false and so proves
        // nothing about writing. This second press has to store true.
        QTest::keyClick(f.page.get(), Qt::Key_G);
        QVERIFY(f.map->gridVisible());
        QVERIFY(f.grid()->gridLinesVisible());
    }

    void openingAMapShowsItsGridAndWritesNothing()
    {
        MapProject project;
        project.map->setGridVisible(true);
        View page;
        page.setMap(project.map);
        QVERIFY(page.toolPalette()->action(Ui::Grid)->isChecked());
        QVERIFY(page.grid()->gridLinesVisible());
        project.map->setGridVisible(false);
        // Setting the map again after its flag has changed must show the new value, and showing it
        // must not write the old one back.
        page.setMap(project.map);
        QVERIFY(!page.toolPalette()->action(Ui::Grid)->isChecked());
        QVERIFY(!project.map->gridVisible());
    }

    void escapeCancelsToDrawAndDeleteClearsTheSelection()
    {
        PageFixture f;
        // Filling the layer directly records no undo step, so the single step counted below is the
        // deletion.
        f.map->tileLayer()->fillRect(QRect(0, 0, 6, 6), 4, false, false, false, true);
        f.trigger(Ui::Select);
        // A full drag from (1, 1) to (3, 2): the pointer is brought to the start, the button goes
        // down, and the moves in between let the canvas follow before the release.
        QTest::mouseMove(f.grid(), f.centreOf(QPoint(1, 1)));
        QTest::mousePress(f.grid(), Qt::LeftButton, {}, f.centreOf(QPoint(1, 1)));
        QTest::mouseMove(f.grid(), f.centreOf(QPoint(2, 2)));
        QTest::mouseMove(f.grid(), f.centreOf(QPoint(3, 2)));
        QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.centreOf(QPoint(3, 2)));
        QVERIFY(!f.grid()->selection().isEmpty());
        QTest::keyClick(f.page.get(), Qt::Key_Delete);
        QCOMPARE(f.map->tileLayer()->cellAt(QPoint(2, 2)).index, 0);
        // (5, 5) is filled but outside the dragged area, so it must keep tile 4 while (2, 2)
        // inside it is cleared to 0.
        QCOMPARE(f.map->tileLayer()->cellAt(QPoint(5, 5)).index, 4);
        QCOMPARE(f.stack.count(), 1);
        QTest::keyClick(f.page.get(), Qt::Key_Escape);
        QCOMPARE(f.grid()->mode(), Ui::Draw);
        QVERIFY(f.tools()->action(Ui::Draw)->isChecked());
    }

    void deleteRemovesTheBlockUnderTheMouse()
    {
        PageFixture f;
        QPointer<TileAnimation> block = f.block(QSize(2, 2), 2, 1);
        f.map->placeAnimation(block, QPoint(4, 4));
        const int sprite = f.placeSprite(QPoint(80, 80));
        // The block covers cells (4, 4) to (5, 5), so the mouse is over it at both positions.
        // Nothing is selected, which leaves the block under the mouse as what the key acts on.
        QTest::mouseMove(f.grid(), f.centreOf(QPoint(5, 5)));
        QTest::mouseMove(f.grid(), f.centreOf(QPoint(4, 4)));
        QTest::keyClick(f.page.get(), Qt::Key_Backspace);
        QVERIFY(f.map->animatedBlocks()->placements().isEmpty());
        // The sprite has to survive, as the key removes the block alone, in one undo step.
        QCOMPARE(f.map->sprites().size(), sprite + 1);
        QCOMPARE(f.stack.count(), 1);
    }

    void tabsStopAndRestartThePlayback()
    {
        MapProject first;
        MapProject second;
        QTabWidget tabs;
        auto* a = new View;
        auto* b = new View;
        // The tab widget takes ownership of both pages. It is declared after the two projects and
        // so destroyed first, while the maps still exist.
        tabs.addTab(a, QStringLiteral("a"));
        tabs.addTab(b, QStringLiteral("b"));
        a->setMap(first.map);
        b->setMap(second.map);
        tabs.resize(900, 700);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        a->toolPalette()->action(Ui::AnimPlay)->trigger();
        QVERIFY(a->animator()->isActive());
        // Changing the tab hides the first page, which must stop its timer. Coming back restarts
        // it, but the page that was never started stays still.
        tabs.setCurrentIndex(1);
        QVERIFY(!a->animator()->isActive());
        QVERIFY(!b->animator()->isActive());
        tabs.setCurrentIndex(0);
        QVERIFY(a->animator()->isActive());
        QVERIFY(!b->animator()->isActive());
        // With play switched off by the user, leaving the tab and returning must not start it
        // again.
        a->toolPalette()->action(Ui::AnimPlay)->trigger();
        tabs.setCurrentIndex(1);
        tabs.setCurrentIndex(0);
        QVERIFY(!a->animator()->isActive());
        // A renamed map renames its tab.
        first.map->setName(QStringLiteral("renamed"));
        QCOMPARE(tabs.tabText(0), QStringLiteral("renamed"));
    }

    void pauseAndResumeRememberThePlayback()
    {
        PageFixture f;
        // The result tells whether playback was on. It was not, so the resume that follows must
        // start nothing.
        QVERIFY(!f.page->pauseAnimation());
        f.page->resumeAnimation();
        QVERIFY(!f.page->animator()->isActive());
        f.trigger(Ui::AnimPlay);
        QVERIFY(f.page->pauseAnimation());
        QVERIFY(!f.page->animator()->isActive());
        f.page->resumeAnimation();
        QVERIFY(f.page->animator()->isActive());
        // Resuming when already running changes nothing.
        f.page->resumeAnimation();
        QVERIFY(f.page->animator()->isActive());
    }

    void editTargetCallsReachTheCanvas()
    {
        PageFixture f;
        // Calls go through the EditTarget interface and not through View, so its overrides are
        // what is tested.
        EditTarget* target = f.page.get();
        target->selectAll();
        QCOMPARE(f.grid()->selection(), QRect(0, 0, 40, 32));
        target->selectNone();
        QVERIFY(f.grid()->selection().isEmpty());
        // With nothing selected, Cut has nothing to take.
        target->cut();
        QCOMPARE(f.stack.count(), 0);
        target->selectAll();
        target->copy();
        target->paste();
        QCOMPARE(f.grid()->mode(), Ui::Paste);
        // Selects again because pasting switched the canvas to Paste mode; the cut then has cells
        // to take and records one step.
        target->selectAll();
        target->cut();
        QCOMPARE(f.stack.count(), 1);
    }

    void settersCalledTwiceActOnce()
    {
        PageFixture f;
        // A setter that connected again on its second call would show up below as two undo steps
        // for one click or two signals for one request.
        QSignalSpy created(f.page.get(), &View::createMapFromSelection);
        f.page->setMap(f.map);
        f.page->setUndoStack(&f.stack);
        f.page->setUndoStack(&f.stack);
        f.page->setZoom(2);
        f.page->setZoom(2);
        f.page->setTileSize(8);
        f.page->setBackgroundColours(Qt::red, Qt::blue);
        f.page->setBackgroundColours(Qt::red, Qt::blue);
        f.page->setSpriteBanks({f.bank});
        f.page->setSpriteBanks({f.bank});
        QCOMPARE(f.grid()->viewMetrics().zoom(), 2);
        f.clickCell(QPoint(1, 1));
        QCOMPARE(f.stack.count(), 1);
        f.grid()->setSelection(QRect(0, 0, 4, 4));
        f.grid()->mapFromSelection();
        QCOMPARE(created.size(), 1);
    }

    void aPageWithoutAMapOrShownDoesNothingHarmful()
    {
        View page;
        ToolBar bar(nullptr);
        page.setToolBar(&bar);
        page.setUndoStack(nullptr);
        page.setMap(nullptr);
        page.setMode(Ui::PlaceSprite);
        page.setZoom(3);
        page.setTileIndex(2);
        page.setMapObject(nullptr);
        page.setSpriteAnimation(nullptr);
        page.setSingleSprite(QUuid(), 0);
        page.setGridVisible(true);
        // Save and Resize lead to dialogs, so they are left out of this loop.
        for (Brimlark::ToolButton id : page.toolPalette()->buttonIds()) {
            if (id != Ui::Save && id != Ui::Resize) {
                page.toolPalette()->action(id)->trigger();
            }
        }
        page.cut();
        page.copy();
        page.paste();
        page.selectAll();
        page.selectNone();
        // invokeMethod() finds slots by name at run time and returns false when name or arguments
        // do not match, so these checks also guard against renaming. What the calls must do
        // without a map is simply return.
        QVERIFY(
            QMetaObject::invokeMethod(&page, "addRow", Q_ARG(Brimlark::Position, Brimlark::End)));
        QVERIFY(QMetaObject::invokeMethod(&page, "removeColumn",
                                          Q_ARG(Brimlark::Position, Brimlark::Begin)));
        QVERIFY(QMetaObject::invokeMethod(&page, "resizeMap"));
        QVERIFY(page.infoText().isEmpty());
        // The play button was among the triggered ones.
        QVERIFY(page.pauseAnimation());
        // The snap belongs to the page and not to the map, so the bar can still change it.
        bar.setSnap(3);
        QCOMPARE(page.snap(), 3);
    }

    void anUnshownPageEditsItsMap()
    {
        // The second argument keeps the page from being shown.
        PageFixture f(QSize(40, 32), false);
        f.page->setMode(Ui::PlaceAnim);
        QTest::mouseClick(barButtons(f.page->verticalBar()).last(), Qt::LeftButton);
        QCOMPARE(f.map->tileLayer()->size(), QSize(40, 33));
        f.tick(3);
        // Ticks count on a page that was never shown, so playback by hand does not depend on
        // visibility.
        QCOMPARE(f.page->animator()->ticks(), qint64(3));
    }

    void aDeletedMapsTileSetNoLongerRepaintsThePage()
    {
        PageFixture f;
        // The map is about to go, but its tile set is still needed to send changes afterwards.
        const QPointer<TileSet> tiles = f.tiles;
        QVERIFY(f.project->deleteMap(f.map->id()));
        // Works off the repaints caused by the deletion itself before counting starts; they would
        // be mistaken for repaints from the tile set.
        QCoreApplication::processEvents();
        PaintCounter paints(f.grid());
        tiles->notifyImageChanged(1);
        tiles->insertTile(0);
        tiles->deleteTile(0);
        // Widgets repaint from the event loop, so a wrongly requested repaint would show in the
        // count only after this.
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
    }

    void aDeletedMapLeavesAnEmptyPage()
    {
        PageFixture f;
        ToolBar bar(nullptr);
        f.page->setToolBar(&bar);
        f.trigger(Ui::AnimPlay);
        QVERIFY(f.project->deleteMap(f.map->id()));
        // The fixture's pointer clears itself when the map is deleted, so f.map must not be used
        // from here on.
        QVERIFY(!f.map);
        QVERIFY(!f.page->map());
        QVERIFY(!f.grid()->isEnabled());
        f.tick(2);
        QVERIFY(f.page->animator()->frames().isEmpty());
        // Forces a paint without a map, which the page has to survive.
        f.page->grab();
        QTest::mouseClick(barButtons(f.page->verticalBar()).last(), Qt::LeftButton);
        // No handler waits for a dialog here, so Save has to return without opening a modal one;
        // otherwise the test would hang.
        f.trigger(Ui::Save);
        f.trigger(Ui::Resize);
        f.trigger(Ui::Grid);
        bar.setTransparencyIndex(4);
        // Attaching, detaching and attaching again must also work when there is no map to fill the
        // bar from.
        f.page->setToolBar(&bar);
        f.page->clearToolBar();
        f.page->setToolBar(&bar);
        QVERIFY(f.page->infoText().isEmpty());
    }

    void setMapNullEmptiesThePage()
    {
        PageFixture f;
        f.map->placeAnimation(f.block(QSize(1, 1), 2, 1), QPoint(0, 0));
        // One tick produces block frames, so that finding them empty later means they were
        // cleared.
        f.tick();
        QVERIFY(!f.grid()->blockFrames().isEmpty());
        f.page->setMap(nullptr);
        QVERIFY(!f.grid()->map());
        // The page has to pass the null on to both canvas and animator; either one left out would
        // go on using the old map.
        QVERIFY(!f.page->animator()->map());
        QVERIFY(f.grid()->blockFrames().isEmpty());
        QVERIFY(f.page->infoText().isEmpty());
        // An emptied page must still accept a map, even the one it had before.
        f.page->setMap(f.map);
        QCOMPARE(f.grid()->map(), f.map);
    }
};

// As the test class lives in this .cpp, the moc output included below is what supplies its
// meta-object.
QTEST_MAIN(TestView)
#include "tst_view.moc"
