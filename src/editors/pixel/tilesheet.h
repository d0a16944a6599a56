#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <array>

class CheckList;
class QCheckBox;
class QFormLayout;
class QSpinBox;
class QStandardItem;
class Tile;

// The game attributes of one tile: its solid edges, four flags and a value from 0 to 255.
// Every change is written into the tile at once, without an undo step or a model signal.
class TileSheet : public QWidget
{
    Q_OBJECT

public:
    explicit TileSheet(QWidget* parent = nullptr);
    ~TileSheet() override;

    QPointer<Tile> tile() const { return m_tile; }
    // Loads the form from the tile, then edits the tile from then on.
    void setTile(QPointer<Tile> tile);

private slots:
    void updateAttributes(bool state);
    void solidStateChanged(int checked);

private:
    QPointer<Tile> m_tile;
    QPointer<QFormLayout> m_form;
    QPointer<QCheckBox> m_deadly;
    QPointer<QCheckBox> m_collectible;
    QPointer<QCheckBox> m_climbable;
    QPointer<QCheckBox> m_door;
    QPointer<QSpinBox> m_value;
    QPointer<CheckList> m_solidEdges;
    // Top, Right, Bottom, Left.
    std::array<QStandardItem*, 4> m_edgeItems{};
    // Only the sheet's own connections are cut when another tile comes.
    QList<QMetaObject::Connection> m_connections;
};
