#pragma once

#include <QLayout>
#include <QList>

// Places its items left to right in rows, starting a new row when the next item does not fit,
// and centres every row. Its height depends on its width, so a palette built on it grows
// downwards as its pane narrows. Hidden items take no place.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    // The preferred width is that of the first `perRow` visible items (at least one).
    FlowLayout(QWidget* parent, int perRow);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // Lays the items out over `rect`, moving them only when `place` is true; returns the
    // height used.
    int layOut(const QRect& rect, bool place) const;
    int gap() const;

    QList<QLayoutItem*> m_items;
    int m_perRow = 1;
};
