/*
 * Turns presses, moves and releases on the canvas into pixel edits, selections, colour picks and
 * pastes. Pixel positions and pressed buttons are mostly read back from the canvas rather than
 * from the mouse event. The image edits made here run between beginEdit and endEdit: freehand
 * drawing begins on the press and ends on the release, while shapes and fills do both within the
 * release. Shapes go through one drawing routine for both the preview and the final result.
 */
#include "editors/pixel/canvastool.h"

#include "editors/pixel/canvas.h"
#include "editors/pixel/canvaspainter.h"
#include "editors/pixel/layer2image.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// The cursor images are compiled into the program; a missing one falls back to a cross.
QCursor resourceCursor(const char* path, int hotX, int hotY)
{
    const QPixmap pixmap(QString::fromLatin1(path));
    if (pixmap.isNull())
        return QCursor(Qt::CrossCursor);
    return QCursor(pixmap, hotX, hotY);
}

} // namespace

CanvasTool::~CanvasTool() = default;

void DrawCanvasTool::activate()
{
    m_canvas->setCursor(Qt::CrossCursor);
}

void DrawCanvasTool::mousePress(QMouseEvent* event)
{
    // A second button pressed during a stroke continues it rather than starting a new
    // snapshot, which would drop the stroke so far from the undo step.
    if (event->buttons() == event->button())
        m_canvas->beginEdit();
    drawStep();
    m_canvas->update();
}

bool DrawCanvasTool::mouseMove(QMouseEvent*)
{
    // The canvas has to have its hovered pixel up to date before this runs, since both the
    // plotting and the repaint below use it.
    drawStep();
    // Only the entered pixel changed: repaint it at once rather than the whole view.
    m_canvas->repaint(m_canvas->pixelRect(m_canvas->hoverPixel()));
    return false;
}

void DrawCanvasTool::mouseRelease(QMouseEvent*)
{
    emit m_canvas->imageChanged();
    // Ends the edit begun in mousePress, so the pixels plotted in between form one step.
    m_canvas->endEdit(QStringLiteral("Draw"), PixelEditCommand::NoMerge);
}

void DrawCanvasTool::drawStep()
{
    // Left wins when both buttons are held, so a step either plots or erases, never both.
    const Qt::MouseButtons buttons = m_canvas->buttons();
    if (buttons & Qt::LeftButton)
        m_canvas->layer2Image()->plot(m_canvas->hoverPixel());
    else if (buttons & Qt::RightButton)
        m_canvas->layer2Image()->erase(m_canvas->hoverPixel());
}

void SelectCanvasTool::activate()
{
    m_canvas->setCursor(Qt::ArrowCursor);
}

void SelectCanvasTool::mousePress(QMouseEvent* event)
{
    m_canvas->startSelection(event->position().toPoint());
}

bool SelectCanvasTool::mouseMove(QMouseEvent* event)
{
    m_canvas->dragSelection(event->position().toPoint());
    // The band is a widget of its own: the canvas needs no repaint.
    return false;
}

void SelectCanvasTool::mouseRelease(QMouseEvent* event)
{
    if (m_canvas->buttons() & Qt::RightButton)
        m_canvas->openContextMenu(m_canvas->mapToGlobal(event->position().toPoint()));
    else
        m_canvas->endSelection();
}

void ShapeCanvasTool::activate()
{
    m_canvas->setCursor(Qt::CrossCursor);
    // Forgets points left from earlier mouse work, so a new shape cannot start from them.
    m_canvas->resetPoints();
}

void ShapeCanvasTool::preview(Layer2Image& image)
{
    // The same drawShape also commits the shape, so what is previewed is what the release draws.
    drawShape(image);
}

void ShapeCanvasTool::mouseRelease(QMouseEvent*)
{
    // No buttons recorded: an earlier release already ended this press and reset the points.
    if (m_canvas->buttons() == Qt::NoButton)
        return;
    m_canvas->beginEdit();
    // drawShape reads the press and current pixels, so the points may be reset only after it.
    drawShape(*m_canvas->layer2Image());
    m_canvas->resetPoints();
    m_canvas->repaint();
    emit m_canvas->imageChanged();
    m_canvas->endEdit(QString::fromLatin1(text()), PixelEditCommand::NoMerge);
}

QRect ShapeCanvasTool::spannedRect() const
{
    const QPoint a = m_canvas->pressPixel();
    const QPoint b = m_canvas->currentPixel();
    // QRect built from two corners includes both. A press at (5,2) dragged to (3,7) gives corners
    // (3,2) and (5,7), 3 pixels wide and 6 high; a click without a drag gives 1 by 1.
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

void LineCanvasTool::drawShape(Layer2Image& image)
{
    // Uses the two points as they are: spannedRect would turn a line from (5,2) to (3,7) into the
    // other diagonal.
    image.drawLine(m_canvas->pressPixel(), m_canvas->currentPixel());
}

void RectangleCanvasTool::drawShape(Layer2Image& image)
{
    if (m_filled)
        image.fillRect(spannedRect(), m_canvas->ink());
    else
        image.drawRect(spannedRect());
}

void CircleCanvasTool::drawShape(Layer2Image& image)
{
    image.drawEllipse(spannedRect());
}

void FillCanvasTool::activate()
{
    m_canvas->setCursor(resourceCursor(":/FillCursor", 29, 26));
}

void FillCanvasTool::mouseRelease(QMouseEvent*)
{
    const Qt::MouseButtons buttons = m_canvas->buttons();
    const QPoint at = m_canvas->hoverPixel();
    m_canvas->beginEdit();
    if (buttons & Qt::LeftButton)
        m_canvas->layer2Image()->floodFill(at, m_canvas->ink());
    // Not an else: with both buttons recorded, the ink fill runs first and the paper fill follows
    // from the same pixel.
    if (buttons & Qt::RightButton)
        m_canvas->layer2Image()->floodFill(at, m_canvas->paper());
    m_canvas->update();
    emit m_canvas->imageChanged();
    m_canvas->endEdit(QStringLiteral("Fill"), PixelEditCommand::NoMerge);
}

void PickCanvasTool::activate()
{
    m_canvas->setCursor(resourceCursor(":/PickerCursor", 5, 28));
}

void PickCanvasTool::mouseRelease(QMouseEvent*)
{
    const QPoint at = m_canvas->hoverPixel();
    Layer2Image* image = m_canvas->layer2Image();
    // A release outside the image picks nothing, and pixelIndex is asked only about pixels inside
    // it.
    if (!image->rect().contains(at))
        return;
    const Qt::MouseButtons buttons = m_canvas->buttons();
    if (buttons & Qt::LeftButton)
        m_canvas->pickInk(image->pixelIndex(at));
    else if (buttons & Qt::RightButton)
        m_canvas->pickPaper(image->pixelIndex(at));
}

void PasteCanvasTool::mouseRelease(QMouseEvent*)
{
    m_canvas->pasteAtCursor();
}

void PasteCanvasTool::paint(CanvasPainter& painter)
{
    // Fetched anew in each paint pass, so the preview follows the clipboard's current image; a
    // null image draws nothing.
    const QImage image = m_canvas->clipboardImage();
    if (!image.isNull())
        painter.drawPastePreview(image);
}
