#pragma once

#include "editors/pixel/tilepickergrid.h"
#include "widgets/dockwidget.h"

#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>

class TileSet;

// The "Tiles" dock: the tile picker grid of the current tile set in a scroll area.
class TilePickerTool : public DockWidget
{
    Q_OBJECT

public:
    explicit TilePickerTool(QWidget* parent = nullptr);
    ~TilePickerTool() override;

    QPointer<TileSet> tileSet() const { return m_tileSet; }
    void setTileSet(QPointer<TileSet> tileSet);
    void setSelectedIndex(int index);
    void setZoom(int zoom);
    int zoom() const;
    QList<QAction*> zoomActions() const;
    TilePickerGrid* grid() { return &m_grid; }

signals:
    // 1-based tile number.
    void tileDoubleClicked(int index);
    // 0-based tile index.
    void selectedTileChanged(int index);

private:
    QPointer<TileSet> m_tileSet;
    QScrollArea m_scrollArea;
    TilePickerGrid m_grid;
    QMetaObject::Connection m_tileChanged;
};
