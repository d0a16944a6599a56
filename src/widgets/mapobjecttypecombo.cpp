/*
 * Translates between rows and map object types through the item data, so neither the label text
 * nor the row order matters to callers.
 */
#include "widgets/mapobjecttypecombo.h"

MapObjectTypeCombo::MapObjectTypeCombo(QWidget* parent)
    : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(20);
    addItem(tr("Normal"), int(NormalObject));
    addItem(tr("Horizontal Platform"), int(HorizontalPlatform));
    // Connected after the items are added: the first item added to an empty combo becomes current,
    // and that change is not a choice to report.
    connect(this, &QComboBox::currentIndexChanged, this, &MapObjectTypeCombo::emitTypeChanged);
}

MapObjectType MapObjectTypeCombo::currentType() const
{
    return MapObjectType(currentData(Qt::UserRole).toInt());
}

void MapObjectTypeCombo::setCurrentType(MapObjectType type)
{
    const int index = findData(int(type), Qt::UserRole);
    if (index >= 0)
        setCurrentIndex(index);
}

void MapObjectTypeCombo::emitTypeChanged(int index)
{
    if (index < 0)
        return;
    emit currentTypeChanged(MapObjectType(itemData(index, Qt::UserRole).toInt()));
}
