#pragma once

#include "model/palette.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Tile sets, palettes and sprite banks that the dialogs offer, owned by the fixture.
struct DialogAssets
{
    QObject owner;

    QPointer<TileSet> tileSet(const QString& name, int count = 256)
    {
        auto* set = new TileSet(count, &owner);
        set->setName(name);
        return set;
    }
    QList<QPointer<TileSet>> tileSets(const QStringList& names)
    {
        QList<QPointer<TileSet>> sets;
        for (const QString& name : names)
            sets << tileSet(name);
        return sets;
    }
    QPointer<Palette> palette(const QString& name)
    {
        auto* palette = new Palette(&owner);
        palette->setName(name);
        return palette;
    }
    QList<QPointer<Palette>> palettes(const QStringList& names)
    {
        QList<QPointer<Palette>> list;
        for (const QString& name : names)
            list << palette(name);
        return list;
    }
    QPointer<SpriteBank> bank() { return new SpriteBank(Brimlark::EightBit, &owner); }
};

// What a blocking message box showed before the watcher closed it with its first button.
struct MessageBoxWatcher
{
    QStringList texts;
    QStringList titles;
    QList<QMessageBox::StandardButtons> buttons;
    QList<QWidget*> parents;
    QTimer timer;

    MessageBoxWatcher()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            titles << box->windowTitle();
            buttons << box->standardButtons();
            parents << box->parentWidget();
            box->buttons().value(0)->click();
        });
        timer.start();
    }
};

// The text qDebug() gives for a value, as a user of the log sees it.
template <class Value> QString debugText(const Value& value)
{
    QString text;
    QDebug(&text) << value;
    return text.trimmed();
}

inline QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Presses "Ok" on a shown dialog whose input is refused: the error line shows the message,
// the dialog stays open and neither its typed result nor QDialog::accepted is emitted.
template <class Dialog, class Signal>
void expectRefusal(Dialog& dialog, Signal typed, const QString& error)
{
    QSignalSpy accepted(&dialog, typed);
    QSignalSpy closed(&dialog, &QDialog::accepted);
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.template findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Ok"))
            ok = button;
    }
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.error(), error);
    QLabel* line = nullptr;
    for (QLabel* label : dialog.template findChildren<QLabel*>()) {
        if (label->text() == error)
            line = label;
    }
    QVERIFY(line);
    QVERIFY(line->isVisible());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(closed.count(), 0);
}
