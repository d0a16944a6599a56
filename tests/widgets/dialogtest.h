#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWindow>

// Drives dialogs the way a user does: through their buttons, keys and the window's close.
namespace DialogTest {

// The first child of the type showing this text.
template <class Widget> Widget* withText(const QWidget& dialog, const QString& text)
{
    for (Widget* widget : dialog.findChildren<Widget*>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

inline QPushButton* button(const QWidget& dialog, const QString& text)
{
    return withText<QPushButton>(dialog, text);
}

// Clicks a check box or radio button where a user would: on its indicator (the widget may be
// stretched far beyond its text).
inline void click(QAbstractButton* button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

inline bool waitShown(QDialog& dialog)
{
    return QTest::qWaitForWindowExposed(&dialog);
}

inline void pressOk(QDialog& dialog)
{
    QPushButton* ok = button(dialog, QStringLiteral("Ok"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The ways of leaving a dialog that never validate.
enum class Leave { Cancel, Escape, CloseButton };

inline void leave(QDialog& dialog, Leave how)
{
    switch (how) {
    case Leave::Cancel: {
        QPushButton* cancel = button(dialog, QStringLiteral("Cancel"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    }
    case Leave::Escape: {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && dialog.isAncestorOf(target) ? target : &dialog, Qt::Key_Escape);
        break;
    }
    case Leave::CloseButton:
        QVERIFY(dialog.windowHandle());
        dialog.windowHandle()->close();
        break;
    }
}

inline void addLeaveRows()
{
    QTest::addColumn<DialogTest::Leave>("how");
    QTest::newRow("Cancel") << Leave::Cancel;
    QTest::newRow("Escape") << Leave::Escape;
    QTest::newRow("close button") << Leave::CloseButton;
}

// Logs, in order, the dialog's typed result signal (with whether the dialog was still shown),
// QDialog::accepted and QDialog::finished.
template <class Dialog, class Signal>
void logAcceptance(Dialog& dialog, Signal typed, QStringList& events)
{
    QObject::connect(&dialog, typed, &dialog, [&dialog, &events] {
        events << (dialog.isVisible() ? QStringLiteral("typed shown") : QStringLiteral("typed"));
    });
    QObject::connect(&dialog, &QDialog::accepted, &dialog,
                     [&events] { events << QStringLiteral("accepted"); });
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&events](int result) {
        events << QStringLiteral("finished %1").arg(result);
    });
}

inline const QStringList acceptedInOrder = {
    QStringLiteral("typed shown"), QStringLiteral("accepted"), QStringLiteral("finished 1")};

} // namespace DialogTest

Q_DECLARE_METATYPE(DialogTest::Leave)
