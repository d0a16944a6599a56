#pragma once

// Shared set-up of the canvas tests: a shown canvas of fixed size on a standard palette,
// and mouse helpers that move before they press, as a real pointer does.

#include "editors/pixel/canvas.h"
#include "editors/pixel/canvasclipboard.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

struct CanvasFixture
{
    CanvasFixture(QSize imageSize, QSize widgetSize, int zoom, bool doubleHeight = false)
        : palette(std::make_unique<Palette>())
        , canvas(std::make_unique<Canvas>(imageSize))
    {
        qRegisterMetaType<PixelEditCommand::Kind>("PixelEditCommand::Kind");
        palette->setStandardNext();
        canvas->setPalette(palette.get());
        canvas->setDoubleHeight(doubleHeight);
        canvas->setZoomLevel(zoom);
        canvas->setFixedSize(widgetSize);
        canvas->show();
        QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    }

    // The widget position of the centre of an image pixel.
    QPoint centreOf(QPoint pixel) const
    {
        const QRect display = canvas->displayRect();
        const QPoint scroll = canvas->scrollPosition();
        return QPoint(display.x() + (pixel.x() - scroll.x()) * canvas->zoomLevel() +
                          canvas->zoomLevel() / 2,
                      display.y() + (pixel.y() - scroll.y()) * canvas->cellHeight() +
                          canvas->cellHeight() / 2);
    }

    void click(QPoint position, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(canvas.get(), position);
        QTest::mousePress(canvas.get(), button, {}, position);
        QTest::mouseRelease(canvas.get(), button, {}, position);
    }

    void clickPixel(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
    {
        click(centreOf(pixel), button);
    }

    // Press at from, pass through to and release there; steps moves between the two.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(canvas.get(), from);
        QTest::mousePress(canvas.get(), button, {}, from);
        QTest::mouseMove(canvas.get(), to);
        QTest::mouseRelease(canvas.get(), button, {}, to);
    }

    void dragPixels(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        drag(centreOf(from), centreOf(to), button);
    }

    int index(QPoint pixel) const { return canvas->layer2Image()->pixelIndex(pixel); }

    std::unique_ptr<Palette> palette;
    std::unique_ptr<Canvas> canvas;
};

// An Indexed8 image filled with one index, with a grey table so that every index has a
// colour of its own.
inline QImage filledImage(QSize size, int index)
{
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    image.setColorTable(table);
    image.fill(uint(index));
    return image;
}

// Puts a record on the clipboard as another canvas's copy would.
inline void putRecord(const QImage& image, const QUuid& paletteId = QUuid(),
                      Brimlark::Ui::ImageType type = Brimlark::Ui::Full256)
{
    CanvasClipboardRecord record;
    record.image = image;
    record.type = type;
    record.paletteId = paletteId;
    CanvasClipboard::writeRecord(record);
}
