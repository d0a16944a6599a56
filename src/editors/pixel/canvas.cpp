// Canvas construction, geometry, zoom, scrolling and mouse routing.
#include "editors/pixel/canvas.h"

#include "editors/pixel/canvasclipboard.h"
#include "editors/pixel/canvastool.h"
#include "editors/pixel/layer2image.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

// The tool cursors live in a static library: their resources must be registered by hand.
static void initCanvasResources()
{
    Q_INIT_RESOURCE(cursors);
}

namespace {

constexpr int minimumZoom = 1;
constexpr int maximumZoom = 64;

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

Canvas::Canvas(QSize imageSize, QWidget* parent)
    : QWidget(parent)
    , m_image(new Layer2Image(imageSize, this))
    , m_contextMenu(new QMenu(this))
    , m_selectionBand(new QRubberBand(QRubberBand::Rectangle, this))
{
    initCanvasResources();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_MouseTracking);
    m_checkerColours = {QColor(64, 64, 64), QColor(80, 80, 80)};

    m_clipboard = new CanvasClipboard(this);
    connect(m_clipboard, &CanvasClipboard::pasted, this, &Canvas::setPasteMode);
    connect(m_clipboard, &CanvasClipboard::copied, this, &Canvas::clipboardCopied);

    buildContextMenu();
    createTools();
    // Not activated: the cursor stays the widget's default until a tool is chosen.
    m_currentTool = m_tools.value(Brimlark::Ui::Draw).get();
    m_image->setInk(m_ink);
    m_image->setPaper(m_paper);
    setFocusPolicy(Qt::StrongFocus);
}

Canvas::~Canvas() = default;

void Canvas::createTools()
{
    using namespace Brimlark::Ui;
    m_tools.insert(Draw, std::make_shared<DrawCanvasTool>(this));
    m_tools.insert(Select, std::make_shared<SelectCanvasTool>(this));
    m_tools.insert(Rectangle, std::make_shared<RectangleCanvasTool>(this, false));
    m_tools.insert(RectangleFill, std::make_shared<RectangleCanvasTool>(this, true));
    m_tools.insert(Line, std::make_shared<LineCanvasTool>(this));
    m_tools.insert(Circle, std::make_shared<CircleCanvasTool>(this));
    m_tools.insert(Fill, std::make_shared<FillCanvasTool>(this));
    m_tools.insert(Pick, std::make_shared<PickCanvasTool>(this));
    m_tools.insert(Paste, std::make_shared<PasteCanvasTool>(this));
}

const QImage& Canvas::image() const
{
    return m_image->image();
}

void Canvas::setImage(QImage image)
{
    m_image->setImage(image);
    // Owners hand in images whose table may be missing or stale: the palette decides.
    reloadColourTable();
    updateLayout();
    update();
    emit imageChanged();
}

void Canvas::setZoomLevel(int level)
{
    m_zoom = qBound(minimumZoom, level, maximumZoom);
    updateLayout();
}

void Canvas::setDoubleHeight(bool doubleHeight)
{
    m_doubleHeight = doubleHeight;
    // The display area depends on the cell height; laying out now keeps every row reachable.
    updateLayout();
    update();
}

void Canvas::setImageType(Brimlark::Ui::ImageType type)
{
    m_imageType = type;
    update();
}

void Canvas::setHorizontalPosition(int value)
{
    m_scroll.setY(value);
    update();
}

void Canvas::setVerticalPosition(int value)
{
    m_scroll.setX(value);
    update();
}

QSize Canvas::sizeHint() const
{
    return QSize(m_image->width() * m_zoom, m_image->height() * cellHeight());
}

QPoint Canvas::pixelAt(const QPointF& position) const
{
    const int px = int(std::floor(position.x()));
    const int py = int(std::floor(position.y()));
    // Integer division truncates toward zero, so less than a cell before the display area
    // still maps to its first column or row.
    return QPoint(m_scroll.x() + (px - m_displayRect.x()) / m_zoom,
                  m_scroll.y() + (py - m_displayRect.y()) / cellHeight());
}

QRect Canvas::pixelRect(QPoint pixel) const
{
    return QRect(m_displayRect.x() + (pixel.x() - m_scroll.x()) * m_zoom,
                 m_displayRect.y() + (pixel.y() - m_scroll.y()) * cellHeight(), m_zoom,
                 cellHeight());
}

// Fit is decided per axis: an axis that fits is shown whole and centred, one that does not
// shows as many whole cells as the widget holds and scrolls. The visible height is a whole
// number of cells, also with double height, so a click edits the row drawn under it.
void Canvas::updateLayout()
{
    const int cellW = m_zoom;
    const int cellH = cellHeight();
    const int fitWidth = width() - width() % cellW;
    const int fitHeight = height() - height() % cellH;
    const QSize imageSize(m_image->width() * cellW, m_image->height() * cellH);

    QSize shown(fitWidth, fitHeight);
    if (imageSize.width() < fitWidth) {
        shown.setWidth(imageSize.width());
        m_scroll.setX(0);
    }
    if (imageSize.height() < fitHeight) {
        shown.setHeight(imageSize.height());
        m_scroll.setY(0);
    }
    m_displayRect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, shown, rect());

    const int horizontal = m_image->width() - fitWidth / cellW;
    const int vertical = m_image->height() - fitHeight / cellH;
    // A zoom change can leave the old offset past the new end of the image.
    m_scroll.setX(qBound(0, m_scroll.x(), qMax(0, horizontal)));
    m_scroll.setY(qBound(0, m_scroll.y(), qMax(0, vertical)));
    update();
    emit scrollValuesChanged(horizontal, vertical);
}

void Canvas::scrollBy(QPoint d)
{
    const int visibleColumns = m_displayRect.width() / m_zoom;
    const int visibleRows = m_displayRect.height() / cellHeight();
    const int maxX = qMax(0, m_image->width() - visibleColumns);
    const int maxY = qMax(0, m_image->height() - visibleRows);
    m_scroll -= d;
    m_scroll.setX(qBound(0, m_scroll.x(), maxX));
    m_scroll.setY(qBound(0, m_scroll.y(), maxY));
    update();
    emit scrollPositionChanged(m_scroll);
}

bool Canvas::scrollByKey(QKeyEvent* event)
{
    // Keypad arrows carry the keypad flag, which is no held modifier.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
        scrollBy(QPoint(1, 0));
        break;
    case Qt::Key_Up:
        scrollBy(QPoint(0, 1));
        break;
    case Qt::Key_Right:
        scrollBy(QPoint(-1, 0));
        break;
    case Qt::Key_Down:
        scrollBy(QPoint(0, -1));
        break;
    default:
        break;
    }
    return false;
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    m_buttons = event->buttons();
    // The view may have scrolled or zoomed under a pointer that did not move since the last
    // move event: the pixel under the press is the one the tools act on.
    m_hover = m_pressPixel = m_currentPixel = pixelAt(event->position());
    m_currentTool->mousePress(event);
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = pixelAt(event->position());
    if (p == m_hover)
        return;
    m_hover = m_currentPixel = p;
    if (m_currentTool->mouseMove(event))
        repaint();
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    m_currentPixel = pixelAt(event->position());
    m_currentTool->mouseRelease(event);
    m_buttons = Qt::NoButton;
}

void Canvas::leaveEvent(QEvent* event)
{
    m_hover = QPoint(-1, -1);
    m_anchor = QPoint(-1, -1);
    QWidget::leaveEvent(event);
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (!m_displayRect.contains(position))
        return;
    const QPoint angle = event->angleDelta();
    const QPoint d(2 * sign(angle.x()), 2 * sign(angle.y()));
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        m_zoom = d.y() < 1 ? qMax(m_zoom - 2, minimumZoom) : qMin(m_zoom + 2, maximumZoom);
        updateLayout();
        update();
    } else {
        scrollBy(d);
    }
    event->accept();
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}
