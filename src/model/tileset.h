#pragma once

#include "model/orderedbyid.h"
#include "model/palette.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

class MapObjects;
class Tile;

// An ordered list of 8x8 tiles drawn with one palette. The set owns its tiles.
// Structural edits (copy, delete, insert, move) are bracketed by structureAboutToChange and
// structureChanged(undo text) so that they can be recorded as one undo step.
class TileSet : public QObject
{
    Q_OBJECT

public:
    // Per-tile record of a snapshot.
    struct TileState
    {
        QImage image;
        int offset = 0;
        int attributes = 0;
        int value = 0;
    };

    explicit TileSet(int count = 512, QObject* parent = nullptr);
    ~TileSet() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }
    QString name() const { return m_name; }
    int count() const { return int(m_tiles.size()); }
    bool hiRes() const { return m_hiRes; }
    QPointer<Palette> palette() const { return m_palette; }
    // The null id while no palette is bound or the bound one was deleted.
    QUuid paletteId() const;

    // nullptr outside 0 ... count - 1.
    Tile* tile(int index) const;
    // The tile's own image, not a copy; nullptr outside 0 ... count - 1.
    QImage* tileImage(int index) const;
    // The tile drawn with a palette offset and an orientation; a blank tile when out of range.
    QImage image(int index, bool rotate, bool flip, bool mirror, int paletteOffset) const;
    int paletteOffset(int index) const;
    void setPaletteOffset(int index, int offset);
    // No signal: callers follow up with notifyImageChanged.
    void setImage(int index, const QImage& image);

    void copyTile(int from, int to);
    void moveTile(int from, int to);
    // Brackets an edit made of other calls (a cleared tile) as one undo step named text.
    void beginStructureChange();
    void endStructureChange(const QString& text);

    QList<TileState> snapshot() const;
    void restore(const QList<TileState>& states);
    void copyTilesFrom(const TileSet& other);

    // Tile set files (tilesetfiles.cpp). Writers go through QSaveFile and return false on any
    // failure, leaving an existing file untouched.
    bool exportNxt(const QString& fileName) const;
    // Writes "<name>_tiles.nxt" into the folder; the name never leads out of it.
    bool exportToFolder(const QString& directory) const;
    // first and last count from 1; last is included.
    bool exportBlocks(const QString& fileName, int first, int last, bool rotate) const;
    bool exportAttributesAsm(const QString& fileName) const;
    bool exportAttributes(const QString& fileName) const;
    QByteArray toPng(Palette* palette) const;
    bool fromPng(const QByteArray& data);

    // Block lists made over this set (tilesetblocklists.cpp). A list is registered once, by
    // id, and stays registered while the set lives.
    void registerBlockList(QPointer<MapObjects> list);
    // The live registered lists, in the order they were registered.
    QList<QPointer<MapObjects>> blockLists() const;

signals:
    void nameChanged(QString name);
    void tileChanged(int index);
    void tileDeleted(int index);
    void tileInserted(int index);
    void tileSwapped(int first, int second);
    void structureAboutToChange();
    void structureChanged(QString text);
    void restored();

public slots:
    void setName(QString name);
    void setHiRes(bool hiRes) { m_hiRes = hiRes; }
    void setPalette(QPointer<Palette> palette);
    void notifyImageChanged(int index) { emit tileChanged(index); }
    bool importZXFont(int index, int foreIndex, int backIndex, int offset, QString filename);
    // Replaces one tile by the image matched to the palette's entries.
    void importImage(int index, QImage image, int offset);
    bool importNxt(QString filename);
    void clearImage(int index);
    void deleteTile(int index);
    void insertTile(int index);

private slots:
    void updateColour(int index, QColor colour);

private:
    bool contains(int index) const { return index >= 0 && index < m_tiles.size(); }
    // The bound palette's colour table, or 256 opaque black entries without one.
    QList<QRgb> colorTable() const;
    // A new 8x8 indexed image of pixel value 0 carrying colorTable().
    QImage blankImage() const;
    void deleteTiles();
    // Gives every tile the bound palette's colour table; nothing without a palette.
    void followPalette();

    // The byte forms behind the file writers (tilesetfiles.cpp).
    QByteArray nxtData() const;
    QByteArray blockData(int first, int last, bool rotate) const;
    QByteArray attributeListing() const;
    QByteArray attributeBytes() const;

    QUuid m_id = QUuid::createUuid();
    QUuid m_paletteId;
    QString m_name;
    bool m_hiRes = false;
    QList<Tile*> m_tiles;
    QPointer<Palette> m_palette;
    OrderedById<MapObjects> m_blockLists;
};
