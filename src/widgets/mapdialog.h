#pragma once

#include "widgets/dialogbase.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TileSet;

// Asks for the name, size (in cells) and tile set of a new map. Width and height keep their
// values between showings.
class MapDialog : public DialogBase
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/tileset.h")

public:
    explicit MapDialog(QWidget* parent);

    bool validate() override;

public slots:
    // Offers the given tile sets, in list order.
    void show(const QList<QPointer<TileSet>>& sets);

signals:
    void accepted(const QString& name, const QUuid& tileSetId, QSize& size);

private:
    QPointer<QLineEdit> m_name;
    QPointer<QSpinBox> m_width;
    QPointer<QSpinBox> m_height;
    QPointer<QComboBox> m_tileSets;
};
