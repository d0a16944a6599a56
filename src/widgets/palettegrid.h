#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class Palette;

// All 256 entries of a palette as a 16 × 16 grid of 16-pixel cells, entry index = row × 16
// + column. A left-button drag selects the range of indices between the press and the
// release, whole rows in between included.
class PaletteGrid : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteGrid(QWidget* parent = nullptr);
    ~PaletteGrid() override;

    QPointer<Palette> palette() const { return m_palette; }
    // Hides QWidget::setPalette on purpose: the widget's own colours stay the style's.
    void setPalette(QPointer<Palette> palette);
    // The entry as shown, alpha 0 at the transparent index; transparent black without a
    // palette.
    QColor colourAt(int index) const;
    void setSelection(int first, int last);
    int first() const { return m_first; }
    int last() const { return m_last; }

signals:
    void selectionChanged(int first, int last);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void updateColour(int index, QColor colour);

private:
    void updateRange();

    QPoint m_pressPoint;
    QPoint m_currentPoint;
    int m_first = -1;
    int m_last = -1;
    bool m_pressed = false;
    QPointer<Palette> m_palette;
};
