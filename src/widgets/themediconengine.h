#pragma once

#include <QByteArray>
#include <QIconEngine>
#include <QString>

// Draws an SVG resource whose strokes and fills use the word "currentColor" in the colour of
// the application palette, so icons follow a light or dark desktop and look different when
// disabled or selected. Pixmaps are drawn once per path, pixel size and colour and then taken
// from the application-wide pixmap cache.
class ThemedIconEngine : public QIconEngine
{
public:
    explicit ThemedIconEngine(const QString& path, const QByteArray& svg = {});

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;
    // `size` is in logical pixels: the pixmap has size × scale pixels and device pixel ratio
    // `scale`. (QIcon::pixmap(size, ratio) already multiplies the size before it calls this.)
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;

    // The colour that replaces "currentColor" for an icon mode; the state never matters.
    static QColor colourFor(QIcon::Mode mode);

private:
    // Reads the document on first need; a path that cannot be opened is tried again later.
    const QByteArray& svg();

    QString m_path;
    QByteArray m_svg;
};

// An icon drawn from the SVG resource at `path` (":/Paint", ":tb-new-file") in the palette's
// button-text colour. A path that does not exist gives a null icon.
QIcon themedIcon(const QString& path);

// Registers the compiled-in icons, logo and licence text. Runs on its own when the
// application object is created and before the first themed icon; safe to call again.
void registerIconResources();
