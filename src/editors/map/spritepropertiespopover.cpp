/*
 * Hosts the sprite form in a frameless window of its own, places it beside a sprite and hides it
 * on Escape or on a press elsewhere. showAt fills and positions the window before showing it; the
 * show event then installs an event filter on the whole application, and the hide event removes
 * it. m_filtering records whether the filter is installed, so installing and removing stay paired.
 */
#include "editors/map/spritepropertiespopover.h"

#include "editors/map/spriteproperties.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace MapEditor {

SpritePropertiesPopover::SpritePropertiesPopover(QWidget* parent)
    : Popover(parent)
    , m_form(new SpriteProperties(this))
{
    m_form->setContentsMargins(10, 10, 10, 10);
    addWidget(m_form);
    // As a top-level window its geometry is in global coordinates, which showAt and eventFilter
    // both count on.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_form, &SpriteProperties::spriteEdited, this, &SpritePropertiesPopover::spriteEdited);
}

SpritePropertiesPopover::~SpritePropertiesPopover()
{
    // When the base destructors run, this class's hideEvent is no longer reached, so a popover
    // destroyed while visible removes its filter here.
    if (m_filtering && qApp) {
        qApp->removeEventFilter(this);
    }
}

void SpritePropertiesPopover::showAt(const Map::PlacedSprite& sprite, const QPoint& rightAnchor,
                                     const QPoint& leftAnchor)
{
    if (m_form) {
        m_form->setSprite(sprite);
    }
    // If neither anchor lies on a screen, the available area stays null: the right side is taken
    // and the clamping is skipped.
    const QScreen* screen = QGuiApplication::screenAt(rightAnchor);
    if (!screen) {
        screen = QGuiApplication::screenAt(leftAnchor);
    }
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const int width = sizeHint().width();
    const bool wasVisible = isVisible();
    // With a right edge at 1919 and a width of 260, an anchor at x 1700 would reach 1960, so the
    // left anchor is used.
    if (available.isNull() || rightAnchor.x() + width <= available.right()) {
        moveTo(rightAnchor, 2);
    } else {
        moveTo(leftAnchor, 0);
    }
    if (!available.isNull()) {
        int x = pos().x();
        int y = pos().y();
        // The qMax covers a popover larger than the screen, whose left or top edge then stays in
        // view. With a screen from 0 to 1919 and a width of 300, lastX is 1619, so x 1700 becomes
        // 1619 and x -20 becomes 0.
        const int lastX = qMax(available.left(), available.right() - this->width());
        const int lastY = qMax(available.top(), available.bottom() - height());
        x = x > lastX ? lastX : qMax(x, available.left());
        y = y > lastY ? lastY : qMax(y, available.top());
        move(x, y);
    }
    // A popover already open is only refilled and moved, without being raised or activated again.
    if (!wasVisible) {
        show();
        raise();
        activateWindow();
    }
}

void SpritePropertiesPopover::showEvent(QShowEvent* event)
{
    Popover::showEvent(event);
    if (!m_filtering && qApp) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void SpritePropertiesPopover::hideEvent(QHideEvent* event)
{
    if (m_filtering && qApp) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    Popover::hideEvent(event);
}

void SpritePropertiesPopover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    Popover::keyPressEvent(event);
}

bool SpritePropertiesPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        const QPoint point(int(std::lround(global.x())), int(std::lround(global.y())));
        // Without a keep-open test, a press outside hides the popover. The press is not consumed
        // here; it goes on to the base filter.
        if (!geometry().contains(point) && !(m_keepOpen && m_keepOpen(point))) {
            hide();
        }
    }
    return Popover::eventFilter(watched, event);
}

} // namespace MapEditor
