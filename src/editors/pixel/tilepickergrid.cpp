/*
 * Lays the tiles of a set out in square cells of eight pixels times the zoom and turns mouse,
 * wheel, menu and drag input into selection, zoom and edits of the set. Width decides the columns,
 * columns decide the rows and the height, and indexAt and cellRect convert between positions and
 * indices with that same geometry. Edits go straight to the TileSet, whose insert, delete and
 * restore signals lead back to relayout. A press only records buttons and position, which the
 * later move, release and drop handlers read. The hover, drop, menu, copy and selection indices
 * use -1 for none.
 */
#include "editors/pixel/tilepickergrid.h"

#include "editors/pixel/dragformats.h"
#include "model/tileset.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVarLengthArray>
#include <QWheelEvent>

namespace {

constexpr int minimumZoom = 1;
constexpr int maximumZoom = 16;

QPen dottedPen()
{
    return QPen(Qt::white, 2, Qt::DotLine);
}

} // namespace

TilePickerGrid::TilePickerGrid(QWidget* parent)
    : QWidget(parent)
    , m_menu(new QMenu(this))
    , m_zoomGroup(new QActionGroup(this))
{
    // paintEvent must cover every exposed pixel itself, since Qt no longer clears the background
    // for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // The scroll area asks the policy, not the widget, whether the height follows the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Optional exclusion lets no level be checked at all, as at the initial zoom 6, which has no
    // level action.
    m_zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_menu->setObjectName(QStringLiteral("tilePickerMenu"));
    buildMenu();
    setZoom(m_zoom);
}

TilePickerGrid::~TilePickerGrid() = default;

void TilePickerGrid::buildMenu()
{
    auto* zoomIn = new QAction(tr("Zoom In"), this);
    connect(zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom + 1); });
    auto* zoomOut = new QAction(tr("Zoom Out"), this);
    connect(zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom - 1); });
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_zoomActions = {zoomIn, zoomOut, separator};
    for (int level : {1, 2, 4, 8}) {
        auto* action = new QAction(QStringLiteral("%1x").arg(level), this);
        action->setCheckable(true);
        action->setData(level);
        m_zoomGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, level] { setZoom(level); });
        m_zoomActions.append(action);
    }

    m_menu->addActions(m_zoomActions);
    m_menu->addSeparator();
    m_menu->addAction(tr("Clear"), this, &TilePickerGrid::clearTile);
    // Only the index is kept, so a later paste takes the tile as it looks then, not as it looked
    // when copied.
    m_menu->addAction(tr("Copy Image"), this, [this] { m_copyIndex = m_menuIndex; });
    m_menu->addAction(tr("Paste Image"), this, &TilePickerGrid::pasteImage);
    m_menu->addAction(tr("Insert"), this, &TilePickerGrid::insertTile);
    m_deleteAction = m_menu->addAction(tr("Delete"), this, &TilePickerGrid::deleteTile);
}

void TilePickerGrid::setTileSet(QPointer<TileSet> tileSet)
{
    if (tileSet.data() == m_tileSet.data())
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_tileSet = tileSet;
    if (m_tileSet) {
        // Undo of a structural step and inserts or deletes from anywhere change the count.
        m_connections << connect(m_tileSet, &TileSet::restored, this, &TilePickerGrid::relayout)
                      << connect(m_tileSet, &TileSet::tileInserted, this, &TilePickerGrid::relayout)
                      << connect(m_tileSet, &TileSet::tileDeleted, this, &TilePickerGrid::relayout);
    }
    // The old indices mean nothing in the new set. This reset emits no selectedIndexChanged.
    m_hoverIndex = m_selectedIndex = m_dropIndex = m_menuIndex = m_copyIndex = -1;
    relayout();
}

void TilePickerGrid::setZoom(int zoom)
{
    m_zoom = qBound(minimumZoom, zoom, maximumZoom);
    // Clicking the level already in use first unchecks its action; this loop checks it again. At
    // zoom 3 it leaves all four unchecked.
    for (QAction* action : m_zoomGroup->actions())
        action->setChecked(action->data().toInt() == m_zoom);
    relayout();
}

void TilePickerGrid::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    repaint();
    emit selectedIndexChanged(index);
}

// A width of 200 at zoom 6 gives 200 / 48 = 4 columns. A width below one cell still gives 1, which
// keeps the divisions by the column count valid.
int TilePickerGrid::columnsFor(int width) const
{
    return qMax(1, width / cellSize());
}

// One spare row below the last one keeps a drop target under a full last row.
int TilePickerGrid::rowsFor(int width) const
{
    if (!m_tileSet)
        return 0;
    // Narrower than one cell, the grid asks for a single row; one row per tile would make it very
    // tall before a layout gives it a width.
    if (width / cellSize() == 0)
        return 1;
    // With 4 columns, 10 tiles give 10 / 4 + 1 = 3 rows, and 8 tiles give 3 as well.
    return m_tileSet->count() / columnsFor(width) + 1;
}

int TilePickerGrid::columns() const
{
    return columnsFor(width());
}

int TilePickerGrid::rows() const
{
    return rowsFor(width());
}

int TilePickerGrid::indexAt(QPoint position) const
{
    // Negative coordinates are refused first because division rounds towards zero: -5 / 48 is 0
    // and would hit the first column.
    if (!m_tileSet || position.x() < 0 || position.y() < 0)
        return -1;
    const int s = cellSize();
    const int column = position.x() / s;
    const int row = position.y() / s;
    // The strip right of the last full column belongs to no tile: at width 200 and zoom 6, x = 195
    // gives column 4, past 0 to 3. Without this test it would count as the first tile of the next
    // row.
    if (column >= columns() || row >= rows())
        return -1;
    const int index = columns() * row + column;
    return index < m_tileSet->count() ? index : -1;
}

QRect TilePickerGrid::cellRect(int index) const
{
    const int s = cellSize();
    const int cols = columns();
    return QRect((index % cols) * s, (index / cols) * s, s, s);
}

int TilePickerGrid::heightForWidth(int width) const
{
    if (!m_tileSet)
        return 16 * m_zoom;
    return rowsFor(width) * cellSize();
}

QSize TilePickerGrid::sizeHint() const
{
    if (!m_tileSet)
        return QWidget::sizeHint();
    return QSize(width(), heightForWidth(width()));
}

void TilePickerGrid::relayout()
{
    updateGeometry();
    if (m_tileSet) {
        int height = heightForWidth(width());
        // Inside a scroll area the grid still fills the viewport, as the area itself sizes it.
        QWidget* viewport = parentWidget();
        if (viewport && qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()))
            height = qMax(height, viewport->height());
        resize(width(), height);
    }
    update();
}

QMimeData* TilePickerGrid::dragData(int index) const
{
    if (!m_tileSet || index < 0 || index >= m_tileSet->count())
        return nullptr;
    return DragFormats::tileMimeData(index, m_tileSet->paletteOffset(index));
}

void TilePickerGrid::startDrag(int index)
{
    QMimeData* data = dragData(index);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (const QImage* image = m_tileSet->tileImage(index)) {
        drag->setPixmap(QPixmap::fromImage(
            image->scaled(cellSize(), cellSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    // exec does not return until the drag ends, and a drop on this grid runs dropEvent within this
    // call. That handler changes the set itself, so the result is not needed.
    drag->exec(Qt::MoveAction);
}

void TilePickerGrid::mousePressEvent(QMouseEvent* event)
{
    // On release, buttons() no longer contains the button let go, so the release handler needs
    // what was down at the press.
    m_pressButtons = event->buttons();
    m_pressPosition = event->position().toPoint();
}

void TilePickerGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tileSet)
        return;
    const QPoint position = event->position().toPoint();
    const int index = indexAt(position);
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        if (index >= 0) {
            setToolTip(QStringLiteral("Index: %1\nPalette Offset: %2")
                           .arg(index)
                           .arg(m_tileSet->paletteOffset(index)));
        } else {
            setToolTip(QString());
        }
        repaint();
    }
    if ((event->buttons() & Qt::LeftButton) &&
        (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // The dragged tile is the one under the press, not under the pointer, which may have
        // crossed into a neighbour before the start distance was reached.
        const int source = indexAt(m_pressPosition);
        if (source >= 0) {
            // No mouse moves arrive while the drag runs, so the hover mark would stay behind.
            m_hoverIndex = -1;
            repaint();
            startDrag(source);
        }
    }
}

void TilePickerGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (index < 0)
        return;
    if ((m_pressButtons & Qt::LeftButton) && index != m_selectedIndex) {
        m_selectedIndex = index;
        repaint();
        emit selectedIndexChanged(index);
    }
    if (m_pressButtons & Qt::RightButton) {
        // Stored before popup, which returns at once; the menu actions read the index later. A
        // right click alone leaves the selection as it is.
        m_menuIndex = index;
        // A set without tiles cannot be saved: its last tile stays.
        if (m_deleteAction)
            m_deleteAction->setEnabled(m_tileSet && m_tileSet->count() > 1);
        m_menu->popup(event->globalPosition().toPoint());
    }
}

void TilePickerGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    // The signal carries a 1-based number: a double click on tile 0 emits 1.
    if (index >= 0)
        emit itemDoubleClicked(index + 1);
}

void TilePickerGrid::wheelEvent(QWheelEvent* event)
{
    // Plain wheel events go to the base, which ignores them so that an enclosing scroll area can
    // scroll.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    setZoom(event->angleDelta().y() >= 1 ? m_zoom + 1 : m_zoom - 1);
    event->accept();
}

void TilePickerGrid::leaveEvent(QEvent* event)
{
    if (m_hoverIndex != -1) {
        m_hoverIndex = -1;
        repaint();
    }
    QWidget::leaveEvent(event);
}

// The exposed rows of thumbnails are scaled by hand into one picture and drawn in one go:
// five hundred scaled image draws cost more than the pixels they move.
QImage TilePickerGrid::thumbnails(int firstRow, int lastRow) const
{
    const int s = cellSize();
    const int cols = columns();
    const int count = m_tileSet ? m_tileSet->count() : 0;
    QImage picture(cols * s, (lastRow - firstRow + 1) * s, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The tile fills its cell but for the one-pixel gap on the right and at the bottom.
    const int shown = s - 1;
    QVarLengthArray<int, 128> source(shown);
    // Nearest-neighbour map from cell pixel to tile pixel, used for both axes. At zoom 6 shown is
    // 47: i = 5 gives 40 / 47 = 0, i = 6 gives 48 / 47 = 1 and i = 46 gives 7, so 8 is never
    // reached. At zoom 1 shown is 7, and the tile's last row and column are left out.
    for (int i = 0; i < shown; ++i)
        source[i] = i * 8 / shown;
    QList<QRgb> table;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < cols; ++column) {
            const int index = row * cols + column;
            if (index >= count)
                return picture;
            const QImage* image = m_tileSet->tileImage(index);
            // Skipped cells stay black. The copy below reads one byte per pixel as a palette
            // index, up to row and column 7, so other formats and smaller images cannot be used.
            if (!image || image->format() != QImage::Format_Indexed8 || image->width() < 8 ||
                image->height() < 8)
                continue;
            table = image->colorTable();
            // A byte can name any of 256 entries while a colour table may be shorter; the black
            // padding keeps at() in range.
            table.resize(256, qRgb(0, 0, 0));
            for (int y = 0; y < shown; ++y) {
                const uchar* from = image->constScanLine(source[y]);
                auto* to = reinterpret_cast<QRgb*>(picture.scanLine((row - firstRow) * s + y)) +
                           column * s;
                for (int x = 0; x < shown; ++x)
                    to[x] = table.at(from[source[x]]) | 0xFF000000u;
            }
        }
    }
    return picture;
}

void TilePickerGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_tileSet) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRect exposed = event->rect() & rect();
    const int count = m_tileSet->count();
    const int cols = columns();
    const int s = cellSize();
    // Only the rows touched by the exposed area are built: at zoom 6, y = 100 to 199 covers rows
    // 100 / 48 = 2 to 199 / 48 = 4.
    const int firstRow = qMax(0, exposed.top() / s);
    const int lastRow = qMax(firstRow, exposed.bottom() / s);
    painter.fillRect(exposed, Qt::black);
    painter.drawImage(QPoint(0, firstRow * s), thumbnails(firstRow, lastRow));

    const bool mouseOver = underMouse();
    // Stops at the last tile even if the rows go on: with 10 tiles, 4 columns and rows 1 to 2, the
    // loop runs from 4 to min(10, 12) - 1 = 9.
    const int last = qMin(count, (lastRow + 1) * cols) - 1;
    for (int i = firstRow * cols; i <= last; ++i) {
        QRect cell = cellRect(i).adjusted(0, 0, -1, -1);
        if (i >= tileLimit)
            painter.fillRect(cell, QColor(0, 0, 0, 64));
        if (mouseOver && i == m_dropIndex) {
            painter.setBrush(Qt::NoBrush);
            // The black outline shows between the white dots, so the frame stands out on light and
            // dark tiles alike.
            painter.setPen(Qt::black);
            painter.drawRect(cell);
            painter.setPen(dottedPen());
            painter.drawRect(cell);
        } else if (mouseOver && i == m_hoverIndex) {
            painter.fillRect(cell, QColor(160, 160, 255, 80));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QColor(160, 160, 255, 128));
            painter.drawRect(cell);
        }
        if (i == m_selectedIndex) {
            cell.adjust(0, 0, -1, -1);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(Qt::black);
            painter.drawRect(cell);
            painter.setPen(dottedPen());
            painter.drawRect(cell);
        }
    }
}

void TilePickerGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(DragFormats::tileMimeType)))
        event->acceptProposedAction();
}

void TilePickerGrid::dragMoveEvent(QDragMoveEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (index != m_dropIndex) {
        m_dropIndex = index;
        repaint();
    }
}

void TilePickerGrid::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_dropIndex != -1) {
        m_dropIndex = -1;
        update();
    }
    QWidget::dragLeaveEvent(event);
}

void TilePickerGrid::dropEvent(QDropEvent* event)
{
    DragFormats::TileDrag drag;
    if (!DragFormats::readTile(event->mimeData(), drag))
        return;
    event->acceptProposedAction();
    const int source = indexAt(m_pressPosition);
    const int target = m_dropIndex;
    // Only a drag that started on this grid's pressed tile moves or copies: a payload from
    // elsewhere names a tile that the press position does not.
    if (m_tileSet && source >= 0 && target >= 0 && drag.index == source) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // Modifiers are compared as a whole: Shift alone copies, none moves, and any other
        // combination leaves the set unchanged. Pressing on tile 3 and dropping on tile 7 calls
        // moveTile(3, 7).
        if (modifiers == Qt::ShiftModifier)
            m_tileSet->copyTile(source, target);
        else if (modifiers == Qt::NoModifier)
            m_tileSet->moveTile(source, target);
    }
    // update only schedules the paint, so the reset below takes effect before the drop mark could
    // be drawn again.
    update();
    m_dropIndex = -1;
    QWidget::dropEvent(event);
}

void TilePickerGrid::clearTile()
{
    // The set may have changed since the menu opened, so the stored index is tested again.
    if (!m_tileSet || m_menuIndex < 0 || m_menuIndex >= m_tileSet->count())
        return;
    m_tileSet->beginStructureChange();
    m_tileSet->clearImage(m_menuIndex);
    m_tileSet->endStructureChange(QStringLiteral("Clear Tile"));
}

void TilePickerGrid::pasteImage()
{
    if (m_tileSet && m_copyIndex >= 0)
        m_tileSet->copyTile(m_copyIndex, m_menuIndex);
}

void TilePickerGrid::insertTile()
{
    // The set's tileInserted relays the grid out.
    if (m_tileSet)
        m_tileSet->insertTile(m_menuIndex);
}

void TilePickerGrid::deleteTile()
{
    // The set's tileDeleted relays the grid out.
    if (m_tileSet && m_tileSet->count() > 1)
        m_tileSet->deleteTile(m_menuIndex);
}
