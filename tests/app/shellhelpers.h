#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Clicks the dialog's button with that text; false when there is none.
inline bool clickButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Types into the dialog's first line edit, replacing what it holds.
inline bool typeInto(QWidget* dialog, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>();
    if (!edit) {
        return false;
    }
    edit->clear();
    QTest::keyClicks(edit, text);
    return true;
}

// The widget's action with that text (a menu entry, a tool-bar button); null when there is none.
inline QAction* entry(const QWidget* widget, const QString& text)
{
    for (QAction* action : widget->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}
