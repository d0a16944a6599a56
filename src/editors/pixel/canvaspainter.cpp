// Painting of the canvas and the palette it shows.
#include "editors/pixel/canvaspainter.h"

#include "editors/pixel/canvas.h"
#include "editors/pixel/canvastool.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QPaintEvent>

CanvasPainter::CanvasPainter(Canvas* canvas, const QRect& exposed)
    : m_painter(canvas)
    , m_canvas(canvas)
    , m_cellHeight(canvas->cellHeight())
    , m_overlayCellWidth(qMax(canvas->zoomLevel(), 16))
    , m_overlayCellHeight(qMax(canvas->cellHeight(), 16))
    , m_exposed(exposed.isNull() ? canvas->rect() : exposed & canvas->rect())
{
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    // The image is opaque: filling under it would only be painted over again.
    const QWidget* widget = canvas;
    const QBrush window = widget->palette().brush(QPalette::Window);
    for (const QRect& rect : QRegion(m_exposed).subtracted(QRegion(imageTarget())))
        m_painter.fillRect(rect, window);
}

QRect CanvasPainter::visiblePixels() const
{
    const QRect display = m_canvas->displayRect();
    const QRect visible(m_canvas->scrollPosition(), QSize(display.width() / m_canvas->zoomLevel(),
                                                          display.height() / m_cellHeight));
    return visible & m_canvas->layer2Image()->rect();
}

QRect CanvasPainter::targetOf(const QRect& pixels) const
{
    const QPoint origin = m_canvas->displayRect().topLeft();
    const QPoint scroll = m_canvas->scrollPosition();
    const int zoom = m_canvas->zoomLevel();
    return QRect(origin.x() + (pixels.x() - scroll.x()) * zoom,
                 origin.y() + (pixels.y() - scroll.y()) * m_cellHeight, pixels.width() * zoom,
                 pixels.height() * m_cellHeight);
}

QRect CanvasPainter::imageTarget() const
{
    return targetOf(visiblePixels());
}

void CanvasPainter::drawImage(const std::function<void(Layer2Image&)>& preview)
{
    const QImage& source = m_canvas->image();
    Layer2Image paintImage(source.size(), nullptr);
    paintImage.setImage(source);
    paintImage.setInk(m_canvas->ink());
    paintImage.setPaper(m_canvas->paper());
    if (preview)
        preview(paintImage);

    // Only the pixels under the exposed area are converted and scaled: a freehand step
    // repaints one cell, not the whole image.
    const QRect visible = visiblePixels();
    const QRect part = m_exposed & targetOf(visible);
    if (part.isEmpty())
        return;
    const QPoint origin = targetOf(visible).topLeft();
    const int zoom = m_canvas->zoomLevel();
    const QRect pixels(QPoint(visible.x() + (part.left() - origin.x()) / zoom,
                              visible.y() + (part.top() - origin.y()) / m_cellHeight),
                       QPoint(visible.x() + (part.right() - origin.x()) / zoom,
                              visible.y() + (part.bottom() - origin.y()) / m_cellHeight));
    const QImage shown = paintImage.image().copy(pixels).convertToFormat(QImage::Format_RGB32);
    m_painter.drawImage(targetOf(pixels), shown);
}

namespace {

// How many overlay cells start inside an extent, stepping from its first pixel while
// before its last one.
int cellsWithin(int extent, int cell)
{
    return extent > 1 ? (extent - 2) / cell + 1 : 0;
}

} // namespace

void CanvasPainter::drawCheckers()
{
    const QRect display = m_canvas->displayRect();
    const int cellW = m_overlayCellWidth;
    const int cellH = m_overlayCellHeight;
    // Cells start at the display area's top-left and step while inside it; the last ones may
    // reach past its right and bottom edges.
    const int columns = cellsWithin(display.width(), cellW);
    const int rows = cellsWithin(display.height(), cellH);
    if (columns == 0 || rows == 0)
        return;

    // Cell colour ((x / cellW) ^ (y / cellH)) & 1 in widget coordinates: a two-by-two tile
    // repeats it, phased by the display area's first cell.
    QImage tile(2 * cellW, 2 * cellH, QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int index =
                (((display.left() + i * cellW) / cellW) ^ ((display.top() + j * cellH) / cellH)) &
                1;
            QColor colour = m_canvas->checkerColour(index);
            colour.setAlpha(m_canvas->checkerAlpha());
            QPainter tilePainter(&tile);
            tilePainter.setCompositionMode(QPainter::CompositionMode_Source);
            tilePainter.fillRect(QRect(i * cellW, j * cellH, cellW, cellH), colour);
        }
    }
    QBrush brush(tile);
    brush.setTransform(QTransform::fromTranslate(display.left(), display.top()));
    m_painter.fillRect(QRect(display.topLeft(), QSize(columns * cellW, rows * cellH)), brush);
}

void CanvasPainter::drawGridLines()
{
    const QRect display = m_canvas->displayRect();
    const QColor colour(255, 255, 255, 48);
    const int rows = cellsWithin(display.height(), m_overlayCellHeight);
    const int columns = cellsWithin(display.width(), m_overlayCellWidth);
    if (rows == 0 || columns == 0)
        return;
    // One-pixel rectangles cover exactly the row or column a line names.
    for (int row = 0; row < rows; ++row)
        m_painter.fillRect(
            QRect(display.left(), display.top() + row * m_overlayCellHeight, display.width(), 1),
            colour);
    // The vertical lines are one pattern fill: filled one by one, each tall thin
    // rectangle costs the raster engine a round of its worker threads.
    QImage tile(m_overlayCellWidth, 1, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    tile.setPixelColor(0, 0, colour);
    QBrush brush(tile);
    brush.setTransform(QTransform::fromTranslate(display.left(), display.top()));
    m_painter.fillRect(QRect(display.left(), display.top(), (columns - 1) * m_overlayCellWidth + 1,
                             display.height()),
                       brush);
}

void CanvasPainter::drawPastePreview(QImage image)
{
    const QRect display = m_canvas->displayRect();
    m_painter.setClipRect(display);
    if (const QPointer<Palette> palette = m_canvas->palette())
        image.setColorTable(palette->colorTable());

    const QPoint hover = m_canvas->hoverPixel();
    const QPoint scroll = m_canvas->scrollPosition();
    const int zoom = m_canvas->zoomLevel();
    const int x = hover.x() - image.width() / 2 - scroll.x();
    const int y = hover.y() - image.height() / 2 - scroll.y();
    const QRect target(display.x() + x * zoom, display.y() + y * m_cellHeight, image.width() * zoom,
                       image.height() * m_cellHeight);
    m_painter.drawImage(target, image);

    const QRect r1 = target.adjusted(0, 0, -1, -1);
    const QRect r2 = r1.translated(1, 1);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_painter.drawRect(r1);
    m_painter.drawRect(r2);
    m_painter.setPen(QPen(Qt::white, 2.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    m_painter.drawRect(r1);
    m_painter.setPen(Qt::NoPen);
    m_painter.setClipRect(m_canvas->rect());
}

void Canvas::paintEvent(QPaintEvent* event)
{
    if (image().isNull() || !m_palette) {
        // The widget is opaque: without this fill it would keep stale pixels.
        QPainter background(this);
        background.fillRect(event->rect(), QWidget::palette().brush(QPalette::Window));
        return;
    }
    CanvasPainter painter(this, event->rect());
    painter.drawImage([this](Layer2Image& paintImage) {
        if (m_image->rect().contains(m_pressPixel))
            m_currentTool->preview(paintImage);
    });
    if (m_checkersVisible)
        painter.drawCheckers();
    if (m_gridLinesVisible)
        painter.drawGridLines();
    m_currentTool->paint(painter);
}

void Canvas::setPalette(QPointer<Palette> palette)
{
    if (m_palette)
        disconnect(m_palette, nullptr, this, nullptr);
    m_palette = palette;
    if (m_palette) {
        m_image->setPalette(m_palette);
        connect(m_palette, &Palette::colourChanged, this, &Canvas::updatePalette);
    }
    repaint();
}

void Canvas::reloadColourTable()
{
    if (m_palette)
        m_image->setPalette(m_palette);
}

// Scheduled, not immediate: a palette edit of many entries arrives one entry at a time.
void Canvas::updatePalette(int, QColor, bool)
{
    reloadColourTable();
    update();
}

void Canvas::paletteChanged(int, int, QColor)
{
    if (!m_palette)
        return;
    reloadColourTable();
    update();
}

void Canvas::setGridLinesVisible(bool visible)
{
    m_gridLinesVisible = visible;
    update();
}
