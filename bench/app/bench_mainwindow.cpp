#include "../largeproject.h"
#include "app/documenttabview.h"
#include "app/mainwindow.h"
#include "app/projectcontroller.h"
#include "app/startup.h"
#include "editors/map/mapgrid.h"
#include "editors/map/view.h"
#include "storage/projectstore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

// From the start of the process to the first shown window, then later windows, and File > Open of
// the large project with four map tabs recorded until every one of them has been painted.
namespace {

using LargeProject::measure;
using LargeProject::report;

bool fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    return false;
}

// A home whose preferences keep the start-up check off the network.
bool prepareHome(const QTemporaryDir& home)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString folder = home.filePath(".config/brimlark");
    QFile file(folder + "/preferences.json");
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
           file.write(R"({"general": {"versionCheckEnabled": false}})") > 0;
}

// Saves the large project with its first four maps recorded as open documents.
bool writeProject(const QString& file)
{
    ProjectStore store;
    Project* project = store.newProject("Bench");
    LargeProject::build(project);
    QStringList open;
    for (const QPointer<Map>& map : project->maps().mid(0, 4)) {
        open.append(map->id().toString());
    }
    project->setOpenDocuments(open);
    store.setFileName(file);
    return store.save(false);
}

// `started` runs from the top of main, before the application object exists.
bool run(const QTemporaryDir& home, const QElapsedTimer& started)
{
    bool ok = true;
    {
        MainWindow first;
        ok = QTest::qWaitForWindowExposed(&first);
        std::printf("%-44s %8.1f ms\n", "process start to the first shown window",
                    double(started.nsecsElapsed()) / 1e6);
    }
    report("a later window, built until shown", measure([&] {
               MainWindow window;
               ok = QTest::qWaitForWindowExposed(&window) && ok;
           }));
    if (!ok) {
        return fail("window");
    }

    const QString file = home.filePath("large.brimlark");
    if (!writeProject(file)) {
        return fail("project");
    }
    MainWindow window;
    auto* controller = window.findChild<ProjectController*>();
    auto* tabs = window.findChild<DocumentTabView*>();
    if (!controller || !tabs || !QTest::qWaitForWindowExposed(&window)) {
        return fail("window parts");
    }
    controller->setUnsavedQuestion([](const QString&) { return ProjectController::Discard; });
    // Each run starts without a project; the close of the previous one is not timed.
    int painted = 0;
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        controller->close();
        QElapsedTimer timer;
        timer.start();
        controller->openProject(file);
        const QList<QPointer<MapEditor::View>> pages = tabs->mapViews();
        for (const QPointer<MapEditor::View>& page : pages) {
            tabs->setCurrentWidget(page);
            page->grid()->repaint();
        }
        times.append(double(timer.nsecsElapsed()) / 1e6);
        painted = int(pages.size());
    }
    std::sort(times.begin(), times.end());
    report("open with four map tabs, every tab painted", {times.first(), times.at(2)});
    std::printf("%d map tabs painted\n", painted);
    return painted == 4 || fail("four map tabs");
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    QTemporaryDir home;
    if (!home.isValid() || !prepareHome(home)) {
        return fail("home") ? 0 : 1;
    }
    Startup::prepare();
    QApplication app(argc, argv);
    return run(home, started) ? 0 : 1;
}
