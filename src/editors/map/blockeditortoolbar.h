#pragma once

#include "model/tileanimation.h"

#include <QPointer>
#include <QWidget>

class MapObjectTypeCombo;
class QLineEdit;
class QSpinBox;

// The row of fields above the block editor's frame: name, block type, size in tiles and
// frame delay. The setters report a changed value as the user's edits do; an owner that
// only shows a block blocks the tool bar's signals around them.
class BlockEditorToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit BlockEditorToolBar(QWidget* parent);

    // Values outside the fields' ranges are shown clamped.
    void setName(const QString& name);
    void setBlockType(MapObjectType type);
    void setWidth(int width);
    void setHeight(int height);
    void setDelay(int delay);

signals:
    void nameChanged(QString name);
    void blockTypeChanged(MapObjectType type);
    void widthChanged(int width);
    void heightChanged(int height);
    void delayChanged(int delay);

private:
    QPointer<QLineEdit> m_name;
    QPointer<MapObjectTypeCombo> m_blockType;
    QPointer<QSpinBox> m_width;
    QPointer<QSpinBox> m_height;
    QPointer<QSpinBox> m_delay;
};
