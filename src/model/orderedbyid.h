#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>

// Objects that are not owned here, kept by id and listed in the order they were added, so that
// what reaches files and lists comes out the same on every run.
template <typename T> class OrderedById
{
public:
    bool contains(const QUuid& id) const { return m_items.contains(id); }
    // Null when there is no entry or its object is gone.
    T* value(const QUuid& id) const { return m_items.value(id).data(); }

    // Replaces an entry of the same id in place.
    void insert(const QUuid& id, T* item)
    {
        if (!m_items.contains(id)) {
            m_order.append(id);
        }
        m_items.insert(id, item);
    }

    QPointer<T> take(const QUuid& id)
    {
        m_order.removeOne(id);
        return m_items.take(id);
    }

    // The live objects, in the order they were added.
    QList<QPointer<T>> live() const
    {
        QList<QPointer<T>> objects;
        for (const QUuid& id : m_order) {
            if (const QPointer<T> object = m_items.value(id)) {
                objects.append(object);
            }
        }
        return objects;
    }

private:
    QHash<QUuid, QPointer<T>> m_items;
    QList<QUuid> m_order;
};
