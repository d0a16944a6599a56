#pragma once

#include "widgets/ui.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUuid>

class Canvas;

// One entry of the "brimlark/canvas-anim" clipboard format.
struct CanvasClipboardRecord
{
    QImage image;
    qint32 reserved = 0;
    Brimlark::Ui::ImageType type = Brimlark::Ui::Undefined;
    QUuid paletteId;
};

// Carries a canvas's pixels through the desktop clipboard together with their colour
// model and palette id, and keeps the last record a paste read for the paste tool.
class CanvasClipboard : public QObject
{
    Q_OBJECT

public:
    static const char* const mimeType;
    // Images larger than this on either side are refused when read back.
    static constexpr int maximumSide = 4096;

    explicit CanvasClipboard(QPointer<Canvas> canvas);

    Brimlark::Ui::ImageType type() const { return m_type; }
    qint32 reserved() const { return m_reserved; }
    // The last pasted image; meaningful only while type() is not Undefined.
    QImage image() const { return m_type == Brimlark::Ui::Undefined ? QImage() : m_image; }

    // Puts the record on the clipboard, with its image also as plain image data.
    static void writeRecord(const CanvasClipboardRecord& record);
    // Reads the clipboard's record; false (record untouched) when there is none or it is bad.
    static bool readRecord(CanvasClipboardRecord& record);

signals:
    void copied(bool cut);
    void pasted(QUuid paletteId);

public slots:
    void copyToClipboard();
    bool pasteFromClipboard();

private:
    QPointer<Canvas> m_canvas;
    qint32 m_reserved = 0;
    Brimlark::Ui::ImageType m_type = Brimlark::Ui::Undefined;
    QImage m_image;
};
