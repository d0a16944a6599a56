#pragma once

#include <QMainWindow>

// The application window. It grows its docks, menus and editors as they exist.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};
