#pragma once

#include "model/tileanimation.h"

#include <QComboBox>

// Chooses the kind of a block animation: "Normal" or "Horizontal Platform", the type as the
// items' integer data under Qt::UserRole.
class MapObjectTypeCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit MapObjectTypeCombo(QWidget* parent = nullptr);

    MapObjectType currentType() const;
    // A type the combo does not list changes nothing and emits nothing.
    void setCurrentType(MapObjectType type);

signals:
    // On every change of the current item, by the user or by setCurrentType.
    void currentTypeChanged(MapObjectType mapObjectType);

private slots:
    void emitTypeChanged(int index);
};
