#pragma once

#include "widgets/coloureditorpopover.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

class Palette;

// The colour picker of the pixel editors: all 256 entries of a palette, or one bank of 16 in
// four-bit mode, beside an indicator of the primary and secondary drawing colours. Left and
// right release pick the primary and secondary colour, the middle button makes an entry the
// palette's transparent one, and a double click edits the entry in a bubble.
//
// Across (horizontal) the indicator sits at the left and the cells run row by row; upright
// (vertical) the indicator is a square on top and the cells run down each column.
class ColourPalette : public QWidget
{
    Q_OBJECT

public:
    explicit ColourPalette(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~ColourPalette() override;

    bool fourBit() const { return m_fourBit; }
    void setFourBit(bool fourBit);
    QPointer<Palette> palette() const { return m_palette; }
    // Writes one entry into the palette; does nothing without one.
    void setPaletteColour(int index, QColor colour, bool priority);
    int primaryIndex() const { return m_primaryIndex; }
    int secondaryIndex() const { return m_secondaryIndex; }
    int offset() const { return m_offset; }
    int editIndex() const { return m_editIndex; }
    int hoverIndex() const { return m_hoverIndex; }
    Qt::Orientation orientation() const { return m_orientation; }
    ColourEditorPopover* popover() { return &m_popover; }

    // The palette index under a widget position, -1 on the indicator and off the cells.
    int indexAt(QPoint position) const;
    // The widget rectangle of a cell, its colour one pixel narrower and lower; empty when the
    // index is not shown.
    QRect cellRect(int index) const;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    // Before the strip is shown, the size for square cells of 8 pixels; once shown, the height
    // for its current width.
    QSize sizeHint() const override;

public slots:
    // Hides QWidget::setPalette on purpose. Another palette closes an open bubble, whose
    // edit belongs to the old one.
    void setPalette(QPointer<Palette> palette);
    void setPrimaryColour(int index);
    void setSecondaryColour(int index);
    // Moves both picks into bank offset (0-15), keeping their cells; anything else is ignored.
    void setOffset(int offset);

signals:
    void primaryIndexChanged(int index);
    void secondaryIndexChanged(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void paletteEntryChanged(int index, QColor colour, bool priority);
    void updateColour(QColor colour, bool priority);

private:
    struct Layout
    {
        int columns = 0;
        int rows = 0;
        int cellWidth = 0;
        int cellHeight = 0;
        // Width of the indicator across, side of its square upright.
        int indicator = 0;
    };
    Layout layoutFor(QSize size) const;
    int columns() const;
    int rows() const;
    int baseIndex() const { return m_fourBit ? m_offset * 16 : 0; }
    QColor entryColour(int index) const;

    bool m_fourBit = false;
    QPointer<Palette> m_palette;
    ColourEditorPopover m_popover{nullptr};
    int m_primaryIndex = 1;
    int m_secondaryIndex = 1;
    int m_offset = 0;
    int m_editIndex = -1;
    Qt::Orientation m_orientation;
    int m_hoverIndex = -1;
};
