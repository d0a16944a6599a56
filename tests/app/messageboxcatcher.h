#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// While alive, answers every message box that becomes the active modal window with its first
// button and records "title|text|informative text". Boxes that block (exec) are caught from
// their own event loop; window-modal ones from the next one the test spins.
class MessageBoxCatcher
{
public:
    MessageBoxCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { catchBox(); });
        m_timer.start();
    }

    QStringList boxes() const { return m_boxes; }

    // Spins the event loop until a box was caught (or the time is up).
    bool waitForBox(int timeout = 2000)
    {
        const int before = int(m_boxes.size());
        QElapsedTimer clock;
        clock.start();
        while (m_boxes.size() == before && clock.elapsed() < timeout) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return m_boxes.size() > before;
    }

private:
    void catchBox()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) {
                continue;
            }
            m_boxes << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') +
                           box->informativeText();
            const QList<QAbstractButton*> buttons = box->buttons();
            if (!buttons.isEmpty()) {
                buttons.first()->click();
            } else {
                box->close();
            }
        }
    }

    QTimer m_timer;
    QStringList m_boxes;
};
