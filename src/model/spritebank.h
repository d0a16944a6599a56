#pragma once

#include "model/animation.h"
#include "model/brimlark.h"
#include "model/orderedbyid.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

class Palette;
class SpriteAnim;

// A project's 16 x 16 hardware sprites of 4 or 8 bits per pixel, kept one below the other in
// one 8-bit indexed sheet, with the bank's sprite animations. Sprite n is the 16 rows from
// row 16 n; a bank always holds at least one sprite. Pixel values are palette indices.
class SpriteBank : public QObject
{
    Q_OBJECT

public:
    // A snapshot for undo: the sheet and the state of every live animation by id.
    struct State
    {
        QImage sheet;
        QHash<QUuid, Animation::State> animations;
    };

    static constexpr int spriteSize = 16;
    static constexpr int spriteBytes = spriteSize * spriteSize;
    // Imports stop here (a 16 MiB sheet), so a file cannot make the bank allocate without end.
    static constexpr int maxImportCount = 65536;

    explicit SpriteBank(Brimlark::Sprite depth, QObject* parent = nullptr);
    ~SpriteBank() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int depth() const { return m_depth; }
    int transparency() const { return m_transparency; }
    void setTransparency(int index) { m_transparency = index; }
    QByteArray offsets() const { return m_offsets; }
    void setOffsets(const QByteArray& offsets) { m_offsets = offsets; }

    QPointer<Palette> palette() const { return m_palette; }
    // Binds the palette: the sheet takes its colours now and follows its colour changes.
    void setPalette(QPointer<Palette> palette);

    int count() const { return m_sheet.height() / spriteSize; }
    QImage sheet() const { return m_sheet; }
    // Replaces the sheet silently. A sheet must be 16 pixels wide and a whole number (at least
    // one) of sprites tall; an 8-bit grey image is taken as indices, any other format is
    // refused and the bank keeps its sheet. Returns whether the sheet was taken.
    bool setSheet(const QImage& sheet);

    // A 16 x 16 indexed copy with the sheet's colours, turned as asked; all 0 outside the bank.
    QImage spriteImage(int index, bool rotate, bool flip, bool mirror) const;
    // The sprite in colour with its transparent pixels clear; null outside the bank.
    QImage render(int index, int paletteOffset, bool rotate, bool flip, bool mirror) const;
    // A colour image snapped, mapped to the bank's palette and stored as sprite `index`; nothing
    // without a palette.
    void setRemappedImage(int index, const QImage& image);

    void clearSprite(int index);
    void copySprite(int from, int to);
    void moveSprite(int from, int to);

    void beginStructureChange();
    void endStructureChange(const QString& text);

    // The ".spr" form: 256 bytes per sprite, one byte per pixel, no header.
    bool exportData(const QString& path) const;
    bool importData(const QString& path);
    // Appends the 16 x 16 cells of an image mapped to the palette; the new count, or -1.
    int importImage(const QString& path);
    // Fills a new bank with the unique sprites of an image and takes its colours into the
    // palette; the number of sprites, 0 when the image cannot be read or sliced.
    int importSlicedImage(const QString& path);

    // The live animations, in the order they were added.
    QList<QPointer<SpriteAnim>> animations() const;
    QPointer<SpriteAnim> createAnimation();
    // The same under a stored id; an id that is null or already taken gets a fresh one.
    QPointer<SpriteAnim> createAnimationWithId(const QUuid& id);
    void deleteAnimation(const QUuid& id);

    SpriteBank::State state() const;
    void restore(const SpriteBank::State& state);

signals:
    void imageChanged(int index);
    void countChanged();
    void spriteSwapped(int first, int second);
    void spriteMoved(int from, int to);
    void spriteDeleted(int index);
    void structureAboutToChange();
    void structureChanged(QString text);
    void animationsChanged();
    void restored();

public slots:
    // Takes the 256 pixel indices of a 16 x 16 indexed image; other images are refused.
    void setImage(int index, QImage image);
    void addSprite(bool emitSignal = true);
    void deleteSprite(int index);

private slots:
    void updateColour(int index, QColor colour, bool priority);

private:
    bool contains(int index) const { return index >= 0 && index < count(); }
    void writeSprite(int index, const QImage& image);
    // Appends `extra` blank sprites at once; false when the larger sheet cannot be had.
    bool grow(int extra);
    void applyPaletteColours();
    QPointer<SpriteAnim> addAnimation(const QUuid& id);

    int m_transparency = 227;
    QUuid m_id = QUuid::createUuid();
    QString m_name;
    int m_depth = Brimlark::EightBit;
    QByteArray m_offsets = QByteArray(1, '\0');
    QImage m_sheet;
    QPointer<Palette> m_palette;
    OrderedById<SpriteAnim> m_animations;
};
