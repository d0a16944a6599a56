/*
 * Renders SVG resources as icons in palette colours and checks their pixels, sizes and use of the
 * pixmap cache. Before each test function and data row, init() sets three known palette colours
 * and empties the cache, so expected colours and paint counts start from the same state. Tests
 * either go through themedIcon(), as an application would, or build an engine directly to reach
 * its scaling, cloning and cache behaviour. opaqueColours() reduces a picture to a set of colours
 * that can be compared. The last test holds the listed paths to rules about the SVG text itself.
 */
#include "widgets/themediconengine.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

namespace {

// Counts the renderings, so a test can tell a cache hit from a new drawing.
class CountingEngine : public ThemedIconEngine
{
public:
    using ThemedIconEngine::ThemedIconEngine;
    // The count works because the engine's pixmap functions draw through this virtual method. A
    // pixmap taken from the cache does not come through here.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        ++paints;
        ThemedIconEngine::paint(painter, rect, mode, state);
    }
    // Belongs to one engine, so two engines for the same path count separately.
    int paints = 0;
};

// Every icon path the editors, dialogs and menus name, as they write it.
const QStringList themedPaths = {":/Paint",
                                 ":/Draw",
                                 ":/Line",
                                 ":/Rectangle",
                                 ":/RectangleFill",
                                 ":/Circle",
                                 ":/Fill",
                                 ":/Erase",
                                 ":/Picker",
                                 ":/Select",
                                 ":/Resize",
                                 ":/Grid",
                                 ":/ZoomIn",
                                 ":/ZoomOut",
                                 ":/Arrow/N",
                                 ":/Arrow/S",
                                 ":/Arrow/W",
                                 ":/Arrow/E",
                                 ":/Cut",
                                 ":/Copy",
                                 ":/Paste",
                                 ":/Crop",
                                 ":/OpenIcon",
                                 ":/SaveIcon",
                                 ":/RotateCW",
                                 ":/RotateCCW",
                                 ":/Flip",
                                 ":/Mirror",
                                 ":/Palette",
                                 ":Arrow/NW",
                                 ":Arrow/N",
                                 ":Arrow/NE",
                                 ":Arrow/W",
                                 ":Arrow/Centre",
                                 ":Arrow/E",
                                 ":Arrow/SW",
                                 ":Arrow/S",
                                 ":Arrow/SE",
                                 ":/Darken",
                                 ":/Lighten",
                                 ":/Gradient",
                                 ":/AddDoc",
                                 ":NewIcon",
                                 ":Trashcan",
                                 ":Media/Start",
                                 ":Media/Play",
                                 ":Media/Pause",
                                 ":Media/Stop",
                                 ":Media/End",
                                 ":Media/Loop",
                                 ":Media/PingPong",
                                 ":/LayerTiles",
                                 ":/LayerObjects",
                                 ":/LayerSprites",
                                 ":/PlaceAnim",
                                 ":/PlaceSprite",
                                 ":/ExpandToFit",
                                 ":/ToggleViewport",
                                 ":/AnimPlay",
                                 ":/AnimStop",
                                 ":tb-new-file",
                                 ":tb-open-file",
                                 ":tb-save-file",
                                 ":tb-save-file-as",
                                 ":tb-close-document",
                                 ":tb-exit-application",
                                 ":/tb-new-file"};

// Gives an empty array when the path cannot be opened, so callers detect a missing resource with
// isEmpty().
QByteArray readResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colours of the fully opaque pixels of a picture.
QSet<QRgb> opaqueColours(const QImage& image)
{
    // A null image has no rows, so the loops do not run and the set stays empty.
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // Smoothed edges are partly transparent and are left out. An icon drawn in one colour
            // therefore gives a set with a single entry, however many shades of alpha its edges
            // have.
            if (qAlpha(argb.pixel(x, y)) == 255) {
                colours.insert(argb.pixel(x, y));
            }
        }
    }
    return colours;
}

} // namespace

class TestThemedIconEngine : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has made a themed icon yet.
    void windowIconAndLogoLoadBeforeAnyThemedIcon()
    {
        // The resource is asked for with and without the slash after the colon, as both spellings
        // are in use.
        QVERIFY(!QIcon(":Application").isNull());
        QCOMPARE(QIcon(":/Application").pixmap(64, 64).size(), QSize(64, 64));
        const QPixmap logo(":/Logo");
        QVERIFY(!logo.isNull());
        QVERIFY(logo.width() > logo.height());
        QVERIFY(readResource(":/IconLicence").contains("Brimlark"));
    }

    void init()
    {
        // Starts from the current palette and overwrites the three colours the tests rely on. This
        // also undoes the change to #123456 made by the palette test.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, QColor("#ff0000"));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor("#00ff00"));
        palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor("#0000ff"));
        QApplication::setPalette(palette);
        // The cache is shared by the whole process. Pixmaps left by an earlier test would count as
        // hits and make the paint counts too low.
        QPixmapCache::clear();
    }

    // Normal and Active both take the active ButtonText, red. Disabled takes the disabled
    // ButtonText, green, and Selected takes the active HighlightedText, blue.
    void modeChoosesPaletteColour_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("normal") << int(QIcon::Normal) << qRgb(255, 0, 0);
        QTest::newRow("active") << int(QIcon::Active) << qRgb(255, 0, 0);
        QTest::newRow("disabled") << int(QIcon::Disabled) << qRgb(0, 255, 0);
        QTest::newRow("selected") << int(QIcon::Selected) << qRgb(0, 0, 255);
    }

    void modeChoosesPaletteColour()
    {
        QFETCH(int, mode);
        QFETCH(QRgb, colour);
        // On and Off must look the same, since the mode alone picks the colour.
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            const QPixmap pixmap =
                themedIcon(":/Rectangle").pixmap(QSize(32, 32), QIcon::Mode(mode), state);
            QCOMPARE(pixmap.size(), QSize(32, 32));
            // The set must hold exactly this colour, so a stray second colour fails as well as a
            // wrong one.
            QCOMPARE(opaqueColours(pixmap.toImage()), QSet<QRgb>{colour});
        }
    }

    void scaledPixmapIsDrawnAtLogicalSizeTimesScale()
    {
        ThemedIconEngine engine(":/Grid");
        // A logical size of 32 at scale 2 gives 64 device pixels a side, and the pixmap carries
        // the ratio 2.
        const QPixmap pixmap = engine.scaledPixmap(QSize(32, 32), QIcon::Normal, QIcon::Off, 2);
        QCOMPARE(pixmap.size(), QSize(64, 64));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QPixmap cached;
        // The key joins the path, the size in device pixels and the colour as a decimal number:
        // opaque red, 0xffff0000, is 4294901760. A change to the key format in the engine has to
        // be made here too.
        QVERIFY(QPixmapCache::find("themed::/Grid:64x64:4294901760", &cached));
        // Equal cache keys show that this is the same pixmap data, not just a drawing that looks
        // alike.
        QCOMPARE(cached.cacheKey(), pixmap.cacheKey());
        // Sizes that are not square pass through as asked; they are not cut down to a square.
        QCOMPARE(engine.pixmap(QSize(20, 10), QIcon::Normal, QIcon::Off).size(), QSize(20, 10));
        QCOMPARE(engine.actualSize(QSize(17, 5), QIcon::Normal, QIcon::Off), QSize(17, 5));
    }

    void secondRequestComesFromTheCache()
    {
        CountingEngine engine(":/Grid");
        engine.scaledPixmap(QSize(24, 24), QIcon::Normal, QIcon::Off, 1);
        QCOMPARE(engine.paints, 1);
        // Active with On resolves to the same red as Normal with Off. The key holds the colour
        // rather than the mode or state, so this is a hit and the count stays at 1.
        engine.scaledPixmap(QSize(24, 24), QIcon::Active, QIcon::On, 1);
        QCOMPARE(engine.paints, 1);
        // Another engine for the same path shares the cached pixmap.
        CountingEngine other(":/Grid");
        other.pixmap(QSize(24, 24), QIcon::Normal, QIcon::Off);
        QCOMPARE(other.paints, 0);
        // Green makes a new key, so the engine paints again. The larger size below does the same.
        engine.scaledPixmap(QSize(24, 24), QIcon::Disabled, QIcon::Off, 1);
        QCOMPARE(engine.paints, 2);
        engine.scaledPixmap(QSize(32, 32), QIcon::Normal, QIcon::Off, 1);
        QCOMPARE(engine.paints, 3);
    }

    void paletteChangeDrawsInTheNewColour()
    {
        // One icon object is kept across the palette change. The colour has to be looked up at
        // each request, because a colour stored when the icon was made would still give red.
        const QIcon icon = themedIcon(":/Rectangle");
        QCOMPARE(opaqueColours(icon.pixmap(24).toImage()), QSet<QRgb>{qRgb(255, 0, 0)});
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, QColor("#123456"));
        QApplication::setPalette(palette);
        QCOMPARE(opaqueColours(icon.pixmap(24).toImage()), QSet<QRgb>{qRgb(0x12, 0x34, 0x56)});
    }

    void missingPathGivesNullIcon()
    {
        const QIcon icon = themedIcon(":/NoSuchIcon");
        QVERIFY(icon.isNull());
        // The engine is also used directly, because drawing with a null engine must leave the
        // target transparent.
        ThemedIconEngine engine(":/NoSuchIcon");
        QVERIFY(engine.isNull());
        const QPixmap pixmap = engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        QVERIFY(opaqueColours(pixmap.toImage()).isEmpty());
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        engine.paint(&painter, image.rect(), QIcon::Normal, QIcon::Off);
        painter.end();
        QVERIFY(opaqueColours(image).isEmpty());
        // An empty size gives a null pixmap.
        QVERIFY(engine.scaledPixmap(QSize(0, 0), QIcon::Normal, QIcon::Off, 1).isNull());
    }

    void cloneKeepsPathAndBytes()
    {
        ThemedIconEngine engine(":/Cut");
        QVERIFY(!engine.isNull());
        QCOMPARE(engine.key(), QString("ThemedIconEngine"));
        // clone() hands over a new engine that the caller must delete, hence the unique_ptr.
        std::unique_ptr<QIconEngine> copy(engine.clone());
        QVERIFY(!copy->isNull());
        QCOMPARE(copy->key(), QString("ThemedIconEngine"));
        // A copied icon that is then detached still draws.
        QIcon icon = themedIcon(":/Cut");
        QIcon detached = icon;
        // Changing a shared icon makes QIcon detach, which clones the engine. A clone that lost
        // its SVG bytes would leave this copy null.
        detached.addPixmap(QPixmap(4, 4));
        QVERIFY(!detached.isNull());
    }

    void documentWithoutCurrentColorIsUnchangedInEveryMode()
    {
        ThemedIconEngine engine(":/Application");
        const QImage normal = engine.pixmap(QSize(64, 64), QIcon::Normal, QIcon::Off).toImage();
        // Guards the comparison below: two blank pictures would be equal as well.
        QVERIFY(!opaqueColours(normal).isEmpty());
        for (const QIcon::Mode mode : {QIcon::Disabled, QIcon::Selected}) {
            // The palette colour replaces currentColor alone, so a document with its own colours
            // looks the same in green or blue mode.
            QCOMPARE(engine.pixmap(QSize(64, 64), mode, QIcon::Off).toImage(), normal);
        }
    }

    void everyNamedPathIsValidSvg_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("themed");
        for (const QString& path : themedPaths) {
            QTest::newRow(qPrintable(path)) << path << true;
        }
        // These pictures keep their own colours. The false flag limits them to the checks for a
        // valid SVG and requires that currentColor is absent.
        QTest::newRow(":Application") << ":Application" << false;
        QTest::newRow(":/Application") << ":/Application" << false;
        QTest::newRow(":/Logo") << ":/Logo" << false;
    }

    void everyNamedPathIsValidSvg()
    {
        QFETCH(QString, path);
        QFETCH(bool, themed);
        const QByteArray svg = readResource(path);
        QVERIFY2(!svg.isEmpty(), qPrintable(path));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QVERIFY(!renderer.viewBoxF().isEmpty());
        QVERIFY(!themedIcon(path).isNull());
        if (!themed) {
            QVERIFY(!svg.contains("currentColor"));
            return;
        }
        // A common view box of 24 by 24 keeps the icons at the same scale beside each other.
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 24, 24));
        QVERIFY(svg.contains("currentColor"));
        // A style attribute would slip past the attribute search below, and a hex or rgb colour
        // would not follow the palette.
        QVERIFY(!svg.contains("style="));
        QVERIFY(!svg.contains('#'));
        QVERIFY(!svg.contains("rgb"));
        // Group 2 captures the value, so fill="none" gives none. The equals sign must follow the
        // name, apart from spaces, so stroke-width is not taken for stroke. Being static, the
        // expression is built once for all rows.
        static const QRegularExpression colourAttribute(
            "\\b(fill|stroke|color|stop-color|flood-color)\\s*=\\s*\"([^\"]*)\"");
        auto matches = colourAttribute.globalMatch(QString::fromUtf8(svg));
        int colourWords = 0;
        while (matches.hasNext()) {
            const QString value = matches.next().captured(2);
            QVERIFY2(value == "none" || value == "currentColor", qPrintable(value));
            // The comparison adds 1 for a match and 0 otherwise.
            colourWords += value == "currentColor";
        }
        // A file whose colour attributes all say none would pass the loop but could not show the
        // palette colour.
        QVERIFY(colourWords > 0);
        // Every icon shows something at the smallest size it is used.
        QVERIFY(!opaqueColours(themedIcon(path).pixmap(18).toImage()).isEmpty());
    }
};

QTEST_MAIN(TestThemedIconEngine)
#include "tst_themediconengine.moc"
