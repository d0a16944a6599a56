/*
 * Builds a main window holding one project with two 256 x 192 maps, each drawn from its own tile
 * set, and times the flip from one map tab to the other. The controllers and the tab view are
 * looked up as children of the window, and the project is reached through its controller. Making
 * both maps active before the timed part means that the loop has only to change the current tab
 * and process the events that follow.
 */
#include "app/documentcontroller.h"
#include "app/documenttabview.h"
#include "app/mainwindow.h"
#include "app/projectcontroller.h"
#include "app/startup.h"
#include "model/map.h"
#include "model/project.h"
#include "model/tile.h"
#include "model/tilemap.h"
#include "model/tileset.h"

#include <QApplication>
#include <QDockWidget>
#include <QTest>

#include <memory>

// Switching between two open map tabs drawn with different 512-tile sets, with every dock
// shown: each switch re-points the tile docks, the map docks and the tool bar and repaints.
class BenchDocumentSwitch : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, after QTEST_MAIN has made the application object and before the window is built.
    void initTestCase() { Startup::prepare(); }

    void switchMapTabs()
    {
        MainWindow window;
        auto* controller = window.findChild<ProjectController*>();
        auto* documents = window.findChild<DocumentController*>();
        auto* tabs = window.findChild<DocumentTabView*>();
        QVERIFY(controller && documents && tabs);
        window.resize(1600, 1000);
        controller->newProject(QStringLiteral("Bench"));
        Project* project = controller->project();
        QList<QUuid> maps;
        for (const char* name : {"First", "Second"}) {
            QPointer<TileSet> tiles = project->createTileSet(name, QUuid(), 512);
            for (int i = 0; i < tiles->count(); ++i) {
                tiles->tile(i)->sourceImage()->fill(uint(i % 256));
            }
            QPointer<Map> map = project->createMap(name, tiles->id(), QSize(256, 192));
            for (int y = 0; y < 192; ++y) {
                for (int x = 0; x < 256; ++x) {
                    TileMap::TileData cell;
                    // The largest sum is 255 + 191 = 446, so the modulo does not wrap here and
                    // tiles 447 to 511 stay off the map.
                    cell.index = (x + y) % 512;
                    cell.set = true;
                    map->tileLayer()->setCell(QPoint(x, y), cell);
                }
            }
            maps << map->id();
        }
        for (const QUuid& id : maps) {
            documents->setActiveMap(id);
        }
        // A hidden dock would leave its share of the work out of the figure, so the run stops
        // instead.
        for (QDockWidget* dock : window.findChildren<QDockWidget*>()) {
            QVERIFY(dock->isVisible());
        }
        // Lets the pending layout and first paints finish outside the timed part.
        QTest::qWait(50);
        // The second map was activated last, so with tabs in opening order index 0 makes even the
        // first pass a real change.
        int next = 0;
        QBENCHMARK
        {
            tabs->setCurrentIndex(next);
            QCoreApplication::processEvents();
            next = 1 - next;
        }
    }
};

QTEST_MAIN(BenchDocumentSwitch)
#include "bench_documentswitch.moc"
