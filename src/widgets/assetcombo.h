#pragma once

#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QUuid>

// Fills a combo box with model objects: the object's name as text, its id (QUuid) as data in
// Qt::UserRole, in list order. Objects already deleted are skipped.
template <class Asset> void fillAssetCombo(QComboBox* combo, const QList<QPointer<Asset>>& assets)
{
    if (!combo)
        return;
    combo->clear();
    for (const QPointer<Asset>& asset : assets) {
        if (asset)
            combo->addItem(asset->name(), QVariant::fromValue(asset->id()));
    }
}

// The current item's id; the null id when the box is empty or gone.
inline QUuid currentAssetId(const QComboBox* combo)
{
    return combo ? combo->currentData(Qt::UserRole).toUuid() : QUuid();
}
