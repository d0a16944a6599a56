#pragma once

#include <QPointer>
#include <QWidget>

class Canvas;
class QScrollBar;

// A canvas with a vertical and a horizontal scroll bar kept in step with its offset.
class ScrollCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollCanvas(QSize imageSize, QWidget* parent = nullptr);

    QPointer<Canvas> canvas() const { return m_canvas; }

private slots:
    void updateScrollAmounts(int horizontal, int vertical);
    void updateScrollBars(QPoint pos);

private:
    QPointer<Canvas> m_canvas;
    QPointer<QScrollBar> m_verticalBar;
    QPointer<QScrollBar> m_horizontalBar;
};
