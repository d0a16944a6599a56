// Painting of the canvas and the palette it shows.
#include "editors/pixel/canvaspainter.h"

#include "editors/pixel/canvas.h"
#include "editors/pixel/canvastool.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QPaintEvent>

CanvasPainter::CanvasPainter(Canvas* canvas)
    : m_painter(canvas)
    , m_canvas(canvas)
    , m_cellHeight(canvas->cellHeight())
    , m_overlayCellWidth(qMax(canvas->zoomLevel(), 16))
    , m_overlayCellHeight(qMax(canvas->cellHeight(), 16))
{
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    const QWidget* widget = canvas;
    m_painter.fillRect(canvas->rect(), widget->palette().brush(QPalette::Window));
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

    const QRect display = m_canvas->displayRect();
    const QRect visible(m_canvas->scrollPosition(), QSize(display.width() / m_canvas->zoomLevel(),
                                                          display.height() / m_cellHeight));
    m_painter.drawImage(display, paintImage.image(), visible);
}

void CanvasPainter::drawCheckers()
{
    const QRect display = m_canvas->displayRect();
    QColor colours[2] = {m_canvas->checkerColour(0), m_canvas->checkerColour(1)};
    for (QColor& colour : colours)
        colour.setAlpha(m_canvas->checkerAlpha());
    // Widget coordinates set the phase, so the pattern stays put while the image scrolls.
    for (int y = display.top(); y < display.bottom(); y += m_overlayCellHeight) {
        for (int x = display.left(); x < display.right(); x += m_overlayCellWidth) {
            const int index = ((x / m_overlayCellWidth) ^ (y / m_overlayCellHeight)) & 1;
            m_painter.fillRect(QRect(x, y, m_overlayCellWidth, m_overlayCellHeight),
                               colours[index]);
        }
    }
}

void CanvasPainter::drawGridLines()
{
    const QRect display = m_canvas->displayRect();
    m_painter.setPen(QColor(255, 255, 255, 48));
    // With antialiasing a line on a pixel edge smears over two rows; through the pixel
    // centres it covers exactly the row or column it names.
    const qreal left = display.left() + 0.5;
    const qreal right = display.right() + 0.5;
    const qreal top = display.top() + 0.5;
    const qreal bottom = display.bottom() + 0.5;
    for (int y = display.top(); y < display.bottom(); y += m_overlayCellHeight)
        m_painter.drawLine(QLineF(left, y + 0.5, right, y + 0.5));
    for (int x = display.left(); x < display.right(); x += m_overlayCellWidth)
        m_painter.drawLine(QLineF(x + 0.5, top, x + 0.5, bottom));
    m_painter.setPen(Qt::NoPen);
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

void Canvas::paintEvent(QPaintEvent*)
{
    if (image().isNull() || !m_palette)
        return;
    CanvasPainter painter(this);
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

void Canvas::updatePalette(int, QColor, bool)
{
    reloadColourTable();
    repaint();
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
