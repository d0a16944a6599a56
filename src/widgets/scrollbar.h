#pragma once

#include "model/brimlark.h"

#include <QPointer>
#include <QWidget>

class QScrollBar;

// A map scroll bar with grow (+) and shrink (-) buttons at both ends: [+][-] bar [-][+], left
// to right or top to bottom. The outer button of an end adds a column or row there, the inner
// one removes one; the owner drives the inner bar through scrollBar().
class ScrollBar : public QWidget
{
    Q_OBJECT

public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);

    // Null once the inner bar is gone.
    QScrollBar* scrollBar() const;

signals:
    void add(Brimlark::Position position);
    void remove(Brimlark::Position position);

private slots:
    void addFirstClicked();
    void addLastClicked();
    void subFirstClicked();
    void subLastClicked();

private:
    QPointer<QScrollBar> m_scrollBar;
};
