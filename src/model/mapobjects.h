#pragma once

#include "model/orderedbyid.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

class TileAnimation;
class TileSet;

// A block list: named block animations, all drawn from one tile set. The list registers with
// its tile set and follows the set's tile moves, deletions and insertions, so that its
// animations keep showing the same tiles.
class MapObjects : public QObject
{
    Q_OBJECT

public:
    explicit MapObjects(QObject* parent = nullptr);
    ~MapObjects() override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    QString name() const { return m_name; }
    QPointer<TileSet> tileSet() const { return m_tileSet; }

    // The live animations, in the order they were added.
    QList<QPointer<TileAnimation>> animations() const;
    // Null when the list holds no live animation under `id`.
    TileAnimation* animation(const QUuid& id) const;

    // A new animation bound to the list's tile set, with no frame yet.
    QPointer<TileAnimation> createAnimation(const QString& name);
    // The same under a stored id; an id that is null or already taken gets a fresh one.
    QPointer<TileAnimation> createAnimationWithId(const QUuid& id, const QString& name);
    // A copy ("%1 (Copy)") of the animation under `id`, or null when there is none.
    QPointer<TileAnimation> duplicateAnimation(const QUuid& id);
    void deleteAnimation(const QUuid& id);

signals:
    void nameChanged(QString name);
    void animationsChanged();

public slots:
    // A new animation that is not bound to the tile set.
    QPointer<TileAnimation> createTileAnimation(QString name);
    void setName(QString name);
    void setTileSet(QPointer<TileSet> tiles);

private slots:
    void swapTiles(int first, int second);

private:
    // Tile-set deletions and insertions renumber the cells the way maps do.
    void followTileDeleted(int index);
    void followTileInserted(int index);
    QPointer<TileAnimation> addAnimation(const QUuid& id, const QString& name, bool bindTiles);
    void insert(TileAnimation* animation);

    QUuid m_id = QUuid::createUuid();
    QString m_name = QStringLiteral("Empty");
    QPointer<TileSet> m_tileSet;
    OrderedById<TileAnimation> m_animations;
};
