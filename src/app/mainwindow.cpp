#include "app/mainwindow.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Brimlark"));
    resize(1024, 768);
    show();
}
