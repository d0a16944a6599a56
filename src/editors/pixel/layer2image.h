#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

class Palette;

// The 8-bit indexed image every pixel editor draws on, with its ink and paper indices.
// Coordinates are image pixels, (0, 0) top-left; rectangles include their right and bottom
// edges. No operation fails: pixels outside the image and indices outside the colour table
// are skipped. The image always carries a full 256-entry colour table.
class Layer2Image : public QObject
{
    Q_OBJECT

public:
    Layer2Image(QSize size, QObject* parent);

    const QImage& image() const { return m_image; }
    // Takes pixels and colour table; a short or missing table is padded with opaque black.
    void setImage(const QImage& image);

    // Whether two images hold the same pixel indices, whatever their colours: two indices of
    // one colour differ all the same, and a blank palette must not hide real edits.
    static bool sameIndices(const QImage& a, const QImage& b);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QRect rect() const { return m_image.rect(); }
    // The index at p, or -1 outside the image.
    int pixelIndex(QPoint p) const;

    // Loads the palette's colour table; without a palette the table is opaque black.
    void setPalette(QPointer<Palette> palette);
    QPointer<Palette> palette() const { return m_palette; }

    int ink() const { return m_ink; }
    int paper() const { return m_paper; }
    // Ignored unless 0 <= index < colour count.
    void setInk(int index);
    void setPaper(int index);

    // colour -1 plots in ink.
    void plot(QPoint p, int colour = -1);
    void erase(QPoint p);
    void drawLine(QPoint a, QPoint b);
    void drawRect(QRect r);
    void fillRect(QRect r, int colour);
    // r must be normalised (left <= right, top <= bottom).
    void drawEllipse(QRect r);
    // 4-connected fill of the region of p's index.
    void floodFill(QPoint p, int colour);
    // Copies every index of source, 0 included, with its top-left at target's.
    void paste(QRect target, const QImage& source);
    // Moves every pixel, ink and paper into 16-colour bank offset - 1 (offsets 1-16).
    void remap(int offset);

    // One-pixel scrolls; what leaves one edge enters at the opposite one.
    void scrollUp();
    void scrollDown();
    void scrollLeft();
    void scrollRight();

    // Quarter turns clockwise (any part of a turn counts as one), then a vertical flip
    // and/or a horizontal mirror. A turn keeps the image's own size.
    void transform(int degrees, bool flip, bool mirror);

private:
    bool validIndex(int index) const { return index >= 0 && index < m_image.colorCount(); }
    void setPixelChecked(int x, int y, int index);

    QImage m_image;
    QPointer<Palette> m_palette;
    int m_ink = 1;
    int m_paper = 0;
};
