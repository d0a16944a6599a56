#pragma once

#include "app/documentcontroller.h"
#include "app/documenttabview.h"
#include "app/mainwindow.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/projecttree.h"
#include "app/projectwindow.h"
#include "app/shellhelpers.h"
#include "app/testhome.h"
#include "app/treehelpers.h"
#include "editors/pixel/tilepickergrid.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// What the journeys share: a home of their own, the window's parts, the menus by their titles,
// the real question boxes answered as a user would and the browser's mouse gestures.
namespace Journey {

// Every warning fails the test, except the offscreen platform's notes on what it cannot do
// (size hints of fixed-size dialogs, raising and grabbing for popup menus).
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
}

// A temporary home; its preferences switch the start-up update check off unless asked.
class Home
{
public:
    explicit Home(bool updateCheck = false)
        : m_dir(true)
    {
        writePreferences(updateCheck ? R"({"general": {"versionCheckEnabled": true}})"
                                     : R"({"general": {"versionCheckEnabled": false}})");
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString config(const QString& name) const
    {
        return m_dir.filePath(QStringLiteral(".config/brimlark/") + name);
    }
    void writePreferences(const QByteArray& json) const
    {
        QDir().mkpath(config({}));
        QFile file(config(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(json) == json.size());
    }

private:
    TestHome m_dir;
};

// The main window and the parts a user reaches in it.
struct Window
{
    Window()
    {
        // A home without "state.json" is a first start; saying so is expected.
        if (!QFile::exists(QDir::home().filePath(".config/brimlark/state.json"))) {
            QTest::ignoreMessage(QtWarningMsg, "Open state.json failed");
        }
        window = std::make_unique<MainWindow>();
        bar = qobject_cast<MenuBar*>(window->menuBar());
        file = bar ? bar->fileMenu() : nullptr;
        controller = window->findChild<ProjectController*>();
        documents = window->findChild<DocumentController*>();
        tabs = window->findChild<DocumentTabView*>();
        browser = window->findChild<ProjectWindow*>();
        activate();
    }

    // Focus, shortcuts and the Edit menu's routing follow the active window; the offscreen
    // platform gives the activation back to nobody when a dialog closes, a desktop to the
    // window.
    void activate() const
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    MainWindow* operator->() const { return window.get(); }

    // The menu bar's menu with this title.
    QMenu* menu(const QString& title) const
    {
        for (QAction* action : window->menuBar()->actions()) {
            if (action->menu() && action->menu()->title() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    // Triggers the entry of the menu; false when it is missing or disabled.
    bool choose(const QString& title, const QString& text) const
    {
        QMenu* found = menu(title);
        QAction* action = found ? entry(found, text) : nullptr;
        if (!action || !action->isEnabled() || !found->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    }
    Project* project() const { return controller ? controller->project() : nullptr; }
    QTreeWidget* tree() const { return browser ? browser->tree() : nullptr; }

    std::unique_ptr<MainWindow> window;
    MenuBar* bar = nullptr;
    FileMenu* file = nullptr;
    ProjectController* controller = nullptr;
    DocumentController* documents = nullptr;
    DocumentTabView* tabs = nullptr;
    ProjectWindow* browser = nullptr;
};

// Answers the real "Unsaved Changes" box with the queued buttons, in order, and counts the
// questions; a question with nothing queued is cancelled and counted as unexpected. The answer
// is posted when the box shows, so it also reaches a box opened inside a timer's call.
class UnsavedAnswers : public QObject
{
public:
    UnsavedAnswers() { qApp->installEventFilter(this); }
    ~UnsavedAnswers() override { qApp->removeEventFilter(this); }
    void queue(QMessageBox::StandardButton button) { m_answers.append(button); }
    int asked() const { return m_asked; }
    int unexpected() const { return m_unexpected; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box &&
            box->windowTitle() == QLatin1String("Unsaved Changes")) {
            ++m_asked;
            QMessageBox::StandardButton answer = QMessageBox::Cancel;
            if (m_answers.isEmpty()) {
                ++m_unexpected;
            } else {
                answer = m_answers.takeFirst();
            }
            const QPointer<QMessageBox> shown = box;
            QMetaObject::invokeMethod(
                this,
                [shown, answer] {
                    if (shown) {
                        QTest::mouseClick(shown->button(answer), Qt::LeftButton);
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QList<QMessageBox::StandardButton> m_answers;
    int m_asked = 0;
    int m_unexpected = 0;
};

// Every label's text of the widget, joined by "|".
inline QString shownText(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

// Accepts the open file dialog with this file, typed into its name field as a user does
// (selectFile leaves a focused field as it is).
inline void chooseFile(QFileDialog* dialog, const QString& file)
{
    QVERIFY(dialog->isVisible());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(file);
    static_cast<QDialog*>(dialog)->accept();
}

// Accepts the file dialog with this file once its own event loop runs (a dialog opened with
// exec()).
inline void chooseFileWhenShown(QFileDialog* dialog, const QString& file)
{
    QMetaObject::invokeMethod(
        dialog, [dialog, file] { chooseFile(dialog, file); }, Qt::QueuedConnection);
}

// The centre of the tile picker's cell for this tile (a grid of square cells, row by row).
inline QPoint tileCentre(const TilePickerGrid* grid, int index)
{
    const int size = grid->cellSize();
    const int columns = grid->columns();
    return QPoint((index % columns) * size + size / 2, (index / columns) * size + size / 2);
}

} // namespace Journey
