#include "app/startup.h"

#include "app/buildinfo.h"
#include "app/logging.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QDir>

namespace Startup {

void prepare()
{
    if (QDir(QStringLiteral("log")).exists()) {
        installLogging();
    }
    QCoreApplication::setApplicationName(BuildInfo::productName());
    QCoreApplication::setOrganizationName(BuildInfo::organisationName());
    QCoreApplication::setOrganizationDomain(BuildInfo::organisationDomain());
    QCoreApplication::setApplicationVersion(BuildInfo::version());
    QGuiApplication::setApplicationDisplayName(BuildInfo::fullVersion());
}

int run(int& argc, char** argv)
{
    prepare();
    QApplication app(argc, argv);
    int result = 0;
    {
        // The window shows itself; leaving the scope closes its project and destroys it
        // before the application object goes.
        MainWindow window;
        result = app.exec();
    }
    return result;
}

} // namespace Startup
