#include "editors/pixel/canvasclipboard.h"

#include "editors/pixel/canvas.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

const char* const CanvasClipboard::mimeType = "brimlark/canvas-anim";

namespace {

// Another program's PNG may hold any format; the layer image makes it Indexed8 with a full
// table, and reads a greyscale one (what the PNG writer makes of an indexed image whose
// table is the grey ramp) as indices.
QImage toIndexed8(const QImage& image)
{
    Layer2Image indexed(QSize(0, 0), nullptr);
    indexed.setImage(image);
    return indexed.image();
}

Brimlark::Ui::ImageType imageTypeFrom(qint32 value)
{
    // A value no canvas writes means no known colour model.
    if (value < Brimlark::Ui::Ula || value > Brimlark::Ui::Undefined)
        return Brimlark::Ui::Undefined;
    return Brimlark::Ui::ImageType(value);
}

// Layout (QDataStream, big-endian):
//   0  int32  reserved, written as 0
//   4  int32  image type (Brimlark::Ui::ImageType)
//   8  16     palette id, RFC 4122 byte order (null id: 16 zero bytes)
//  24  ...    the image as a complete PNG file, written straight after the header
QByteArray encodeRecord(const CanvasClipboardRecord& record)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(record.reserved) << qint32(record.type) << record.paletteId;
    record.image.save(stream.device(), "PNG");
    return bytes;
}

bool decodeRecord(const QByteArray& bytes, CanvasClipboardRecord& record)
{
    if (bytes.isEmpty())
        return false;
    QDataStream stream(bytes);
    qint32 reserved = 0;
    qint32 type = 0;
    QUuid paletteId;
    stream >> reserved >> type >> paletteId;
    if (stream.status() != QDataStream::Ok)
        return false;

    // Anything may stand under our format name: check the size before decoding.
    QImageReader reader(stream.device(), "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > CanvasClipboard::maximumSide ||
        size.height() > CanvasClipboard::maximumSide)
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;

    record.image = toIndexed8(image);
    record.reserved = reserved;
    record.type = imageTypeFrom(type);
    record.paletteId = paletteId;
    return true;
}

} // namespace

CanvasClipboard::CanvasClipboard(QPointer<Canvas> canvas)
    : QObject(canvas.data())
    , m_canvas(canvas)
{}

void CanvasClipboard::writeRecord(const CanvasClipboardRecord& record)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(mimeType), encodeRecord(record));
    mime->setImageData(record.image);
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

bool CanvasClipboard::readRecord(CanvasClipboardRecord& record)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString format = QString::fromLatin1(mimeType);
    if (!mime || !mime->hasFormat(format))
        return false;
    return decodeRecord(mime->data(format), record);
}

void CanvasClipboard::copyToClipboard()
{
    if (!m_canvas)
        return;
    CanvasClipboardRecord record;
    record.image = m_canvas->selectedImage();
    record.reserved = 0;
    record.type = m_canvas->imageType();
    if (const QPointer<Palette> palette = m_canvas->palette())
        record.paletteId = palette->id();
    writeRecord(record);

    const auto* action = qobject_cast<QAction*>(sender());
    emit copied(action && action->text() == QLatin1String("Cut"));
}

bool CanvasClipboard::pasteFromClipboard()
{
    CanvasClipboardRecord record;
    if (!readRecord(record))
        return false;
    m_reserved = record.reserved;
    m_type = record.type;
    m_image = record.image;
    emit pasted(record.paletteId);
    return true;
}
