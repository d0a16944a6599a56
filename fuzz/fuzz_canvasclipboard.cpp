// The canvas clipboard record, as another program may have put it on the clipboard.

#include "editors/pixel/canvasclipboard.h"
#include "fuzzsupport.h"

#include <QClipboard>
#include <QMimeData>

FUZZ_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(CanvasClipboard::mimeType), fuzzBytes(data, size));
    QGuiApplication::clipboard()->setMimeData(mime);
    CanvasClipboardRecord record;
    if (CanvasClipboard::readRecord(record) &&
        (record.image.width() > CanvasClipboard::maximumSide ||
         record.image.height() > CanvasClipboard::maximumSide)) {
        abort();
    }
    return 0;
}
