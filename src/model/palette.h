#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <array>

// A named table of 256 Next colour words with an optional transparent entry.
//
// Colour word layout (16 bits):
//   15-13 red level, 12-10 green level, 9-8 blue level bits 2..1,
//   7 priority, 6-1 kept as given (0 in words built from a colour), 0 blue level bit 0.
// The high byte is the Next's 8-bit RRRGGGBB colour.
//
// Indices outside 0-255 are ignored by setters and read as word 0 (opaque black).
class Palette : public QObject
{
    Q_OBJECT

public:
    static constexpr int Size = 256;

    // 0, 16, 32, ... 240, 255: the channel values colours snap to. Built before main().
    static const QList<int> channelGrid;

    explicit Palette(QObject* parent = nullptr);
    ~Palette() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }

    // The entry as shown on screen; alpha is 0 for the transparent entry.
    QColor colour(int index) const;
    QList<QColor> colours() const;
    // colour(i) for every entry, all opaque (the transparent one too).
    QList<QRgb> colorTable() const;

    ushort rawColour(int index) const;
    // Stores a word without any signal (loading).
    void setRawColour(int index, ushort word);
    bool priority(int index) const;
    // Stores a word and emits colourChanged only, so that undo and redo record nothing.
    void applyRawColour(int index, ushort word);

    void fill(const QColor& colour, bool priority);
    // Copies the 256 words; name, id and transparent index stay.
    void copyFrom(const Palette* other);
    void setStandardNext();

    int transparentIndex() const { return m_transparentIndex; }
    void setTransparentIndex(int index) { m_transparentIndex = index; }

    // The entry closest to a colour: an exact RGBA match first, else the least squared RGB
    // distance, the lowest index winning a tie. Always 0-255.
    int nearestIndex(const QColor& colour) const;

    static QColor snapColour(const QColor& colour);

    // Writes "<name>_palette.bin" into the folder. The name is made one safe file-name
    // component first, so the file never lands outside the folder.
    bool exportToDirectory(const QString& directory) const;

signals:
    void colourChanged(int index, const QColor& colour, bool priority);
    void colourEdited(int index, ushort before, ushort after);
    void nameChanged(const QString& name);

public slots:
    void setName(const QString& name);
    void setColour(int index, const QColor& colour, bool priority);
    // False when the file cannot be written; an existing file is then left as it was.
    bool exportData(const QString& fileName) const;
    // False, with every word unchanged, unless the file has exactly the expected size.
    bool importData(const QString& fileName);

private:
    QUuid m_id = QUuid::createUuid();
    QString m_name = QStringLiteral("untitled");
    std::array<ushort, Size> m_colours{};
    int m_transparentIndex = -1;
};
