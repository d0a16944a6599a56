/*
 * Keeps the placements as QPointers in a list and finds them by linear search, so the earliest
 * match wins in rectAt and animationAt. Entries turn null when a placement is deleted elsewhere,
 * and the searches skip them. remove and clear take entries out of the list before deleting the
 * objects.
 */
#include "model/animatedblocks.h"

#include <utility>

AnimatedBlocks::AnimatedBlocks(QObject* parent)
    : QObject(parent)
{}

void AnimatedBlocks::add(const QRect& rect, const QUuid& animationId)
{
    auto* placement = new AnimationProperties(this);
    placement->setRect(rect);
    placement->setId(animationId);
    m_list.append(placement);
}

void AnimatedBlocks::append(AnimationProperties* placement)
{
    if (!placement) {
        return;
    }
    placement->setParent(this);
    m_list.append(placement);
}

bool AnimatedBlocks::remove(const QRect& rect)
{
    QList<QPointer<AnimationProperties>> taken;
    for (auto it = m_list.begin(); it != m_list.end();) {
        if (*it && (*it)->rect() == rect) {
            taken.append(*it);
            // erase returns the next entry, so two equal neighbours are both caught.
            it = m_list.erase(it);
        } else {
            ++it;
        }
    }
    // The list is already free of these entries when destroyed signals run. The pointers in taken
    // turn null, but its length still tells that something was found.
    for (const QPointer<AnimationProperties>& placement : std::as_const(taken)) {
        delete placement.data();
    }
    return !taken.isEmpty();
}

QRect AnimatedBlocks::rectAt(const QPoint& cell) const
{
    for (const QPointer<AnimationProperties>& placement : m_list) {
        if (placement && placement->rect().contains(cell)) {
            return placement->rect();
        }
    }
    return QRect();
}

QUuid AnimatedBlocks::animationAt(const QRect& rect) const
{
    for (const QPointer<AnimationProperties>& placement : m_list) {
        if (placement && placement->rect() == rect) {
            return placement->id();
        }
    }
    return QUuid();
}

QHash<QRect, QUuid> AnimatedBlocks::placements() const
{
    QHash<QRect, QUuid> result;
    for (const QPointer<AnimationProperties>& placement : m_list) {
        if (placement) {
            result.insert(placement->rect(), placement->id());
        }
    }
    return result;
}

void AnimatedBlocks::clear()
{
    const QList<QPointer<AnimationProperties>> placements = std::exchange(m_list, {});
    for (const QPointer<AnimationProperties>& placement : placements) {
        delete placement.data();
    }
}
