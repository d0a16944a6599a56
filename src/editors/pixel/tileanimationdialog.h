#pragma once

#include "widgets/dialogbase.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class QComboBox;
class QLineEdit;
class TileSet;

// Asks for the name of a new block list and the tile set it is built on.
class TileAnimationDialog : public DialogBase
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/tileset.h")

public:
    explicit TileAnimationDialog(QWidget* parent);

    bool validate() override;

public slots:
    // Starts afresh with exactly the live sets given, the first current, and opens window-modal.
    // Without any live set it shows a blocking information box instead and does not open.
    void show(const QList<QPointer<TileSet>>& sets);

signals:
    void accepted(const QString& name, const QUuid& tileSetId);

private:
    QPointer<QLineEdit> m_name;
    QPointer<QComboBox> m_tileSets;
};
