#pragma once

#include "model/animationproperties.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QUuid>

// The block animations placed on a map, in placement order. Every placement is a child of this
// list and is deleted when it leaves the list or with the list. Rectangles are in map cells and
// compared as whole values; a rectangle contains the cells on its edges.
class AnimatedBlocks : public QObject
{
    Q_OBJECT

public:
    explicit AnimatedBlocks(QObject* parent = nullptr);

    // The placements, dead pointers included.
    const QList<QPointer<AnimationProperties>>& list() const { return m_list; }

    // A new placement with zero delays and start frame.
    void add(const QRect& rect, const QUuid& animationId);
    // Takes an existing placement over as a child; null is ignored.
    void append(AnimationProperties* placement);
    // Takes out and deletes every placement of exactly this rectangle; false when there was none.
    bool remove(const QRect& rect);
    // The first placement containing the cell; the null rectangle when none does.
    QRect rectAt(const QPoint& cell) const;
    // The id of the first placement of exactly this rectangle; the null id when none.
    QUuid animationAt(const QRect& rect) const;
    // Rectangle to animation id; of two placements on one rectangle the later wins.
    QHash<QRect, QUuid> placements() const;
    void clear();

private:
    QList<QPointer<AnimationProperties>> m_list;
};
