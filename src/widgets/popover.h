#pragma once

#include <QVBoxLayout>
#include <QWidget>

// A frameless window drawn as a speech bubble: a rounded panel with a pointer on its right
// edge (side 0) or its left edge (side 2) that points at an anchor in global coordinates. It
// holds a column of widgets and never hides itself; owners and subclasses do.
class Popover : public QWidget
{
    Q_OBJECT

public:
    explicit Popover(QWidget* parent);

    void addWidget(QWidget* widget);
    // Side 0 places the bubble left of the anchor, side 2 right of it; any other side keeps
    // the margins and the position. Does not show the window.
    void moveTo(const QPoint& anchor, int side);
    void showAt(const QPoint& anchor, int side);
    int side() const { return m_side; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout m_layout;
    int m_side = 0;
};
