#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// The project browser's tree as a user works it: leaves by name, double-clicks and the
// context menu.

// The leaf with this name outside the hidden palettes (a tile set brings a palette of its own
// name).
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
    const QPoint pos =
        item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 5);
    emit tree->customContextMenuRequested(pos);
    return texts;
}
