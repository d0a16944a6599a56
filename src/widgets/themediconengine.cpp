/*
 * Turns SVG resources into icons coloured from the palette. themedIcon registers the resources and
 * wraps an engine in a QIcon. Requests for pixmaps meet in scaledPixmap, which asks the cache
 * first and calls paint only on a miss; paint takes the document from svg() and puts the colour
 * in.
 */
#include "widgets/themediconengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

// The resources live in a static library, whose unreferenced initialisers the linker drops.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

void registerIconResources()
{
    // The static makes the registration run once, however often the function is called.
    static const bool registered = [] {
        initIconResources();
        return true;
    }();
    Q_UNUSED(registered);
}

// Anything that uses themed icons links this file, so the window icon and the logo are
// available from the moment the application object exists, before any themed icon is made.
Q_COREAPP_STARTUP_FUNCTION(registerIconResources)

ThemedIconEngine::ThemedIconEngine(const QString& path, const QByteArray& svg)
    : m_path(path)
    , m_svg(svg)
{}

const QByteArray& ThemedIconEngine::svg()
{
    if (m_svg.isEmpty()) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            m_svg = file.readAll();
        }
    }
    return m_svg;
}

QColor ThemedIconEngine::colourFor(QIcon::Mode mode)
{
    const QPalette::ColorGroup group =
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    const QPalette::ColorRole role =
        mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::ButtonText;
    return QGuiApplication::palette().color(group, role);
}

void ThemedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state)
{
    Q_UNUSED(state);
    // A copy, because the replacement below must leave the placeholder in m_svg for the next mode
    // or palette.
    QByteArray document = svg();
    if (document.isEmpty() || !painter) {
        return;
    }
    document.replace("currentColor", colourFor(mode).name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(document);
    renderer.render(painter, QRectF(rect));
}

QSize ThemedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode);
    Q_UNUSED(state);
    return size;
}

QPixmap ThemedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QString ThemedIconEngine::key() const
{
    return QStringLiteral("ThemedIconEngine");
}

QIconEngine* ThemedIconEngine::clone() const
{
    // Hands over the document if it is already loaded, so the copy need not read the file again.
    return new ThemedIconEngine(m_path, m_svg);
}

bool ThemedIconEngine::isNull()
{
    return svg().isEmpty();
}

QPixmap ThemedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                       qreal scale)
{
    // A 16 x 16 icon at scale 1.5 becomes 24 x 24 device pixels.
    const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
    if (pixels.isEmpty()) {
        return {};
    }
    // The colour is part of the key, so a palette change leads to a new drawing instead of a stale
    // one. The state is left out because it does not affect the result.
    const QString cacheKey = QStringLiteral("themed:%1:%2x%3:%4")
                                 .arg(m_path)
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(colourFor(mode).rgba());
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result)) {
        return result;
    }
    result = QPixmap(pixels);
    // A new pixmap has undefined content, and the SVG need not cover all of it.
    result.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is changed, cached and returned.
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(0, 0), pixels), mode, state);
    }
    // Set only after painting: with the ratio in place the painter would count in logical pixels,
    // and a rectangle of device pixels would overshoot the pixmap.
    result.setDevicePixelRatio(scale);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

QIcon themedIcon(const QString& path)
{
    registerIconResources();
    return QIcon(new ThemedIconEngine(path));
}
