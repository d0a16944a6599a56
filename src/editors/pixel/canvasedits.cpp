// Canvas edits, tool and command modes, selection, context menu, paste and remapping.
#include "editors/pixel/canvas.h"

#include "editors/pixel/canvasclipboard.h"
#include "editors/pixel/canvastool.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QDebug>
#include <QMenu>
#include <QRubberBand>

namespace {

// The offset of position v inside a cell grid starting at origin, snapped down to the
// cell's top-left corner; remainders truncate toward zero as the pixel mapping does.
int snapToCell(int v, int origin, int cell)
{
    // Example with origin 5 and cell 16: v = 40 gives offset 35, remainder 3, result 37, the start
    // of the third cell. Truncation makes the cell before the origin snap forward: v = 0 gives
    // offset -5, remainder -5, result 5.
    const int offset = v - origin;
    return origin + offset - offset % cell;
}

// The command buttons that change the whole image, each one edit.
struct ImageCommand
{
    Brimlark::ToolButton button;
    const char* text;
    PixelEditCommand::Kind kind;
    // A plain function pointer, so the table's lambdas cannot capture; the image comes in as the
    // argument.
    void (*change)(Layer2Image&);
};

const ImageCommand imageCommands[] = {
    {Brimlark::Ui::RotateCW, "Rotate", PixelEditCommand::NoMerge,
     [](Layer2Image& image) { image.transform(90, false, false); }},
    {Brimlark::Ui::RotateCCW, "Rotate", PixelEditCommand::NoMerge,
     [](Layer2Image& image) { image.transform(270, false, false); }},
    {Brimlark::Ui::MoveUp, "Scroll", PixelEditCommand::Scroll,
     [](Layer2Image& image) { image.scrollUp(); }},
    {Brimlark::Ui::MoveDown, "Scroll", PixelEditCommand::Scroll,
     [](Layer2Image& image) { image.scrollDown(); }},
    {Brimlark::Ui::MoveLeft, "Scroll", PixelEditCommand::Scroll,
     [](Layer2Image& image) { image.scrollLeft(); }},
    {Brimlark::Ui::MoveRight, "Scroll", PixelEditCommand::Scroll,
     [](Layer2Image& image) { image.scrollRight(); }},
    {Brimlark::Ui::Flip, "Flip", PixelEditCommand::NoMerge,
     [](Layer2Image& image) { image.transform(0, true, false); }},
    {Brimlark::Ui::Mirror, "Mirror", PixelEditCommand::NoMerge,
     [](Layer2Image& image) { image.transform(0, false, true); }},
};

const ImageCommand* imageCommand(Brimlark::ToolButton button)
{
    for (const ImageCommand& command : imageCommands) {
        if (command.button == button)
            return &command;
    }
    // Null tells setMode() that the button is not a whole-image command.
    return nullptr;
}

int bankOf(int value, int offset)
{
    // Keeps the low four bits and replaces the high four with offset - 1: value 0x25 with offset 4
    // becomes 0x35. The mask wraps out-of-range offsets, so offset 0 gives bank 0xF0 and offset 17
    // gives bank 0.
    return (value & 0x0F) | (((offset - 1) * 16) & 0xF0);
}

} // namespace

void Canvas::beginEdit()
{
    // A deep copy, so drawing into the image cannot alter the snapshot. Only one bracket can be
    // open: a second call replaces the first snapshot.
    m_before = m_image->image().copy();
}

void Canvas::endEdit(const QString& text, PixelEditCommand::Kind kind)
{
    // No snapshot means no open bracket, so an unmatched endEdit() reports nothing.
    if (m_before.isNull())
        return;
    // The bracket is closed before `edited` goes out, so a slot that begins another edit does not
    // have its new snapshot cleared here.
    const QImage before = m_before;
    m_before = QImage();
    if (!Layer2Image::sameIndices(before, m_image->image()))
        emit edited(text, before, m_image->image(), kind);
}

void Canvas::applyEdit(const QString& text, PixelEditCommand::Kind kind,
                       const std::function<void()>& change)
{
    // Takes over the single snapshot, so calling this inside an open beginEdit() bracket discards
    // that bracket's starting state, and its later endEdit() finds nothing to report.
    m_before = m_image->image().copy();
    change();
    update();
    // Sent even when no index changed, and before `edited`; only the latter depends on the
    // comparison in endEdit().
    emit imageChanged();
    endEdit(text, kind);
}

void Canvas::setMode(Brimlark::ToolButton button, bool checked)
{
    using namespace Brimlark::Ui;
    Layer2Image* image = m_image;
    // Cut and Copy are handled ahead of the rest because they read the selection band, which the
    // code below hides for every other button.
    switch (button) {
    case Cut:
        // The order matters: copying needs the pixels before they are erased, and both steps need
        // the band before it is hidden.
        m_clipboard->copyToClipboard();
        eraseSelected();
        hideSelection();
        update();
        return;
    case Copy:
        m_clipboard->copyToClipboard();
        hideSelection();
        update();
        return;
    default:
        break;
    }

    hideSelection();
    m_anchor = QPoint(-1, -1);
    switch (button) {
    case Draw:
    case Line:
    case Rectangle:
    case RectangleFill:
    case Circle:
    case Fill:
    case Pick:
        selectTool(button);
        break;
    case Select:
        selectTool(button);
        update();
        return;
    case Paste:
        m_clipboard->pasteFromClipboard();
        update();
        return;
    case Grid:
        m_checkersVisible = checked;
        break;
    case ZoomIn:
        // Zoom moves in steps of 2 between 1 and 64. Stepping out from 2 would reach 0 and is held
        // at 1; stepping in from there gives 3, 5 and so on up to 63, then 64.
        m_zoom = qMin(m_zoom + 2, 64);
        updateLayout();
        break;
    case ZoomOut:
        m_zoom = qMax(m_zoom - 2, 1);
        updateLayout();
        break;
    default:
        if (const ImageCommand* command = imageCommand(button)) {
            // The lambda may hold the raw command pointer because the table is static, and
            // applyEdit() runs it before returning.
            applyEdit(QString::fromLatin1(command->text), command->kind,
                      [image, command] { command->change(*image); });
        } else {
            qInfo().nospace() << "PaintCanvas::setMode(" << button << ")";
        }
        break;
    }
    hideSelection();
    update();
}

void Canvas::selectTool(Brimlark::ToolButton id)
{
    const std::shared_ptr<CanvasTool> tool = m_tools.value(id);
    // An id without a tool leaves the current mode and tool in place.
    if (!tool)
        return;
    m_mode = id;
    // A plain pointer is enough: the shared pointer in m_tools keeps the tool alive, so an entry
    // must not be removed while it is current.
    m_currentTool = tool.get();
    m_currentTool->activate();
}

void Canvas::buildContextMenu()
{
    // Cut and Copy share one slot, which tells them apart by comparing the sending action's text
    // with "Cut". Changing or translating this label would turn the entry into a plain copy.
    m_contextMenu->addAction(QStringLiteral("Cut"), m_clipboard.data(),
                             &CanvasClipboard::copyToClipboard);
    m_contextMenu->addAction(QStringLiteral("Copy"), m_clipboard.data(),
                             &CanvasClipboard::copyToClipboard);
    m_contextMenu->addAction(QStringLiteral("Paste"), m_clipboard.data(),
                             &CanvasClipboard::pasteFromClipboard);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(QStringLiteral("Select All"), this, &Canvas::selectAll);
    m_contextMenu->addAction(QStringLiteral("Select None"), this, &Canvas::selectNone);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(QStringLiteral("Erase"), this, &Canvas::eraseSelected);
    m_contextMenu->addAction(QStringLiteral("Fill"), this, &Canvas::fillSelected);
}

void Canvas::openContextMenu(QPoint globalPosition)
{
    m_contextMenu->exec(globalPosition);
}

void Canvas::hideSelection()
{
    m_selectionBand->hide();
}

bool Canvas::hasSelection() const
{
    // isHidden, not isVisible: a canvas that is not on screen still has its selection.
    return !m_selectionBand->isHidden();
}

void Canvas::setSelection(QPoint anchor, QPoint position)
{
    const QRect display = m_displayRect;
    const int cellW = m_zoom;
    const int cellH = cellHeight();
    const int ax = snapToCell(anchor.x(), display.x(), cellW);
    const int ay = snapToCell(anchor.y(), display.y(), cellH);
    const int px = snapToCell(position.x(), display.x(), cellW);
    const int py = snapToCell(position.y(), display.y(), cellH);
    const QPoint topLeft(qMax(qMin(ax, px), display.left()), qMax(qMin(ay, py), display.top()));
    const QPoint bottomRight(qMin(qMax(ax, px), display.right()),
                             qMin(qMax(ay, py), display.bottom()));
    // Both corners belong to the rectangle, so the band is one widget pixel larger than the
    // distance between the snapped corners. With zoom 16 and the display at 0,0, dragging from
    // (5,5) to (40,20) snaps to (0,0) and (32,16): a 33 × 17 band, which selectedRect() divides
    // down to 2 × 1 pixels. The cell under the far corner is left out.
    m_selectionBand->setGeometry(QRect(topLeft, bottomRight));
    m_selectionBand->show();
}

void Canvas::startSelection(QPoint position)
{
    m_anchor = position;
    if (m_buttons & Qt::LeftButton)
        setSelection(m_anchor, position);
}

void Canvas::dragSelection(QPoint position)
{
    if (m_buttons & Qt::LeftButton)
        setSelection(m_anchor, position);
}

void Canvas::endSelection()
{
    m_anchor = QPoint(-1, -1);
}

void Canvas::selectAll()
{
    m_anchor = m_displayRect.topLeft();
    // The extra point steps past the last cell. For a 512-wide display at 0 and zoom 16, x = 512
    // stays on the grid and is clamped to 511, giving 32 columns; 511 itself would snap back to
    // 496 and lose the last one.
    setSelection(m_anchor, m_displayRect.bottomRight() + QPoint(1, 1));
}

void Canvas::selectNone()
{
    hideSelection();
    m_anchor = QPoint(-1, -1);
}

QRect Canvas::selectedRect() const
{
    const QRect band = m_selectionBand->geometry();
    const int cellW = m_zoom;
    const int cellH = cellHeight();
    // Derived from the current scroll and zoom at each call: the band stores widget positions, so
    // the same band names other pixels once the view has moved.
    const QRect selected(m_scroll.x() + (band.x() - m_displayRect.x()) / cellW,
                         m_scroll.y() + (band.y() - m_displayRect.y()) / cellH,
                         band.width() / cellW, band.height() / cellH);
    return selected.intersected(m_image->rect());
}

QImage Canvas::selectedImage() const
{
    // A copy of the null rectangle is the whole image.
    return hasSelection() ? image().copy(selectedRect()) : image().copy();
}

void Canvas::eraseSelected()
{
    // Without a selection nothing is erased, although selectedImage() then yields the whole image;
    // a cut in that state only copies.
    if (!hasSelection())
        return;
    const QRect rect = selectedRect();
    applyEdit(QStringLiteral("Erase"), PixelEditCommand::NoMerge,
              [this, rect] { m_image->fillRect(rect, m_paper); });
}

void Canvas::fillSelected()
{
    if (!hasSelection())
        return;
    const QRect rect = selectedRect();
    applyEdit(QStringLiteral("Fill"), PixelEditCommand::NoMerge,
              [this, rect] { m_image->fillRect(rect, m_ink); });
}

void Canvas::clipboardCopied(bool cut)
{
    if (!cut)
        return;
    eraseSelected();
    emit imageChanged();
}

void Canvas::cut()
{
    m_clipboard->copyToClipboard();
    eraseSelected();
}

void Canvas::copy()
{
    m_clipboard->copyToClipboard();
}

void Canvas::paste()
{
    m_clipboard->pasteFromClipboard();
}

void Canvas::setPasteMode(QUuid paletteId)
{
    // A differing palette is only logged; paste mode starts either way.
    if (m_palette && m_palette->id() != paletteId)
        qInfo() << "Pasting to image with different palette";
    hideSelection();
    m_mode = Brimlark::Ui::Paste;
    // No activate(): the cursor stays as it was.
    m_currentTool = m_tools.value(Brimlark::Ui::Paste).get();
}

QImage Canvas::clipboardImage() const
{
    return m_clipboard ? m_clipboard->image() : QImage();
}

void Canvas::pasteAtCursor()
{
    const QImage pasted = clipboardImage();
    if (pasted.isNull())
        return;
    QRect target = pasted.rect();
    target.moveTopLeft(m_hover);
    // Centres the image on the hovered pixel with the same rounding as the paste preview: a width
    // of 5 at hover x = 10 covers 8 to 12, a width of 4 covers 8 to 11.
    target.translate(-pasted.width() / 2, -pasted.height() / 2);
    applyEdit(QStringLiteral("Paste"), PixelEditCommand::NoMerge,
              [this, target, pasted] { m_image->paste(target, pasted); });
}

void Canvas::resetPoints()
{
    // (-1, -1) lies outside every image, so the paint pass's test of the press pixel fails and the
    // tool's preview is skipped.
    m_pressPixel = m_currentPixel = QPoint(-1, -1);
}

bool Canvas::acceptsIndex(int index) const
{
    return index >= 0 && index < image().colorCount();
}

// The canvas keeps its ink and paper equal to the image's, so an index the image refuses
// is refused here too.
void Canvas::setInk(int index)
{
    if (!acceptsIndex(index))
        return;
    m_ink = index;
    m_image->setInk(index);
}

void Canvas::setPaper(int index)
{
    if (!acceptsIndex(index))
        return;
    m_paper = index;
    m_image->setPaper(index);
}

void Canvas::pickInk(int index)
{
    setInk(index);
    // Reports the ink in force, not the requested index: if setInk() refused it, listeners are
    // given the unchanged value.
    emit foregroundPicked(m_ink);
}

void Canvas::pickPaper(int index)
{
    setPaper(index);
    emit backgroundPicked(m_paper);
}

void Canvas::remap(int offset)
{
    if (m_imageType != Brimlark::Ui::Offset16)
        return;
    m_image->remap(offset);
    // Ink and paper move to the new bank along with the image. None of this passes through
    // applyEdit(), so `edited` is not emitted for a remap.
    m_ink = bankOf(m_ink, offset);
    m_paper = bankOf(m_paper, offset);
    repaint();
}
