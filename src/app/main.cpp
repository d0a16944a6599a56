/*
 * Runs the event loop around one main window, which is destroyed while the QApplication still
 * exists.
 */
#include "app/mainwindow.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Set before the window is built, because its constructor reads the name.
    QApplication::setApplicationName(QStringLiteral("Brimlark"));
    QApplication::setOrganizationName(QStringLiteral("Quenderly"));
    QApplication::setApplicationVersion(QStringLiteral("0.7.0.0"));

    auto window = std::make_unique<MainWindow>();
    const int result = app.exec();
    window.reset();
    return result;
}
