#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class Palette;

// Picks a foreground ("1", left button) and a background ("2", right button) colour out of
// one 16-entry bank of a palette: a strip 48 pixels thick, two bands of eight cells, with an
// indicator of the two picks at its start. Banks are 1-based: bank b covers entries
// (b − 1) × 16 … (b − 1) × 16 + 15. Setting the bank or an index emits nothing.
class ColourSelector : public QWidget
{
    Q_OBJECT

public:
    explicit ColourSelector(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~ColourSelector() override;

    QPointer<Palette> palette() const { return m_palette; }
    int bank() const { return m_bank; }
    Qt::Orientation orientation() const { return m_orientation; }
    int cellLength() const { return m_cellLength; }
    int indicatorLength() const { return m_indicatorLength; }

public slots:
    // Hides QWidget::setPalette on purpose. The selector does not follow the palette's
    // signals: its owner connects paletteChanged or sets the palette again.
    void setPalette(QPointer<Palette> pal);
    // Banks outside 1-16 are ignored; both picks keep their cell positions.
    void setOffset(int bank);
    void setForeIndex(int index);
    void setBackIndex(int index);
    void paletteChanged(int first, int last, QColor colour);
    int foreIndex() const { return m_foreIndex; }
    int backIndex() const { return m_backIndex; }

signals:
    void foreColourChanged(int index);
    void backColourChanged(int index);
    void doubleClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLengths();
    // The palette index of the cell under a widget position, -1 off the cells.
    int indexAt(QPointF position);
    int baseIndex() const { return m_bank * 16 - 16; }

    QPointer<Palette> m_palette;
    int m_bank = 1;
    int m_foreIndex = 7;
    int m_backIndex = 0;
    int m_cellLength = 0;
    int m_indicatorLength = 0;
    Qt::Orientation m_orientation;
    int m_bands = 2;
    int m_cellsPerBand = 8;
};
