#pragma once

#include "app/documentcontroller.h"
#include "app/documenttabview.h"
#include "app/mainwindow.h"
#include "app/menubar.h"
#include "app/projectcontroller.h"
#include "app/projecttree.h"
#include "app/projectwindow.h"
#include "app/shellhelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// What the journeys share: a home of their own, the window's parts, the menus by their titles,
// the real question boxes answered as a user would and the browser's mouse gestures.
namespace Journey {

// A temporary home; its preferences switch the start-up update check off unless asked.
class Home
{
public:
    explicit Home(bool updateCheck = false)
    {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(".config")));
        if (!updateCheck) {
            writePreferences(R"({"general": {"versionCheckEnabled": false}})");
        }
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
    QTemporaryDir m_dir;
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
// questions; a question with nothing queued is cancelled and counted as unexpected.
class UnsavedAnswers : public QObject
{
public:
    UnsavedAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &UnsavedAnswers::look);
        m_timer.start(5);
    }
    void queue(QMessageBox::StandardButton button) { m_answers.append(button); }
    int asked() const { return m_asked; }
    int unexpected() const { return m_unexpected; }

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->windowTitle() != QLatin1String("Unsaved Changes") ||
            box == m_last) {
            return;
        }
        m_last = box;
        ++m_asked;
        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        if (m_answers.isEmpty()) {
            ++m_unexpected;
        } else {
            answer = m_answers.takeFirst();
        }
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    }

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QPointer<QMessageBox> m_last;
    int m_asked = 0;
    int m_unexpected = 0;
};

// Accepts the file dialog with this file once it is open.
inline void chooseFile(QFileDialog* dialog, const QString& file)
{
    QTRY_VERIFY(dialog->isVisible());
    dialog->selectFile(file);
    dialog->accept();
}

// The browser's leaf with this name, outside the palettes (a tile set brings a palette of its
// own name).
inline QTreeWidgetItem* leafNamed(QTreeWidget* tree, const QString& name)
{
    for (QTreeWidgetItem* item : tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)) {
        if (item->parent() && item->parent()->text(0) != QLatin1String("Palettes")) {
            return item;
        }
    }
    return nullptr;
}

// A press first, as a person's double-click has.
inline void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Runs the tree's context menu at the item and triggers the entry with this text; returns the
// texts the menu offered.
inline QStringList contextMenuAt(QTreeWidget* tree, QTreeWidgetItem* item, const QString& choose)
{
    QStringList texts;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, tree, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->text() == choose) {
                chosen = action;
            }
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    timer.start(0);
    const QPoint pos = item ? tree->visualItemRect(item).center()
                            : QPoint(5, tree->viewport()->height() - 5);
    emit tree->customContextMenuRequested(pos);
    return texts;
}

} // namespace Journey
