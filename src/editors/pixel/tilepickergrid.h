#pragma once

#include <QAction>
#include <QActionGroup>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMimeData;
class TileSet;

// Every tile of a tile set as a grid of magnified thumbnails, row by row. A click selects a
// tile, a double click opens it, a drag onto another tile moves it there (copies with Shift)
// and the context menu zooms and clears, copies, inserts and deletes tiles. All indices are
// 0-based tile indices.
class TilePickerGrid : public QWidget
{
    Q_OBJECT

public:
    // Tiles from this index on lie past what a tile set may hold and are shown darkened.
    static constexpr int tileLimit = 512;

    explicit TilePickerGrid(QWidget* parent = nullptr);
    ~TilePickerGrid() override;

    QPointer<TileSet> tileSet() const { return m_tileSet; }
    void setTileSet(QPointer<TileSet> tileSet);
    int zoom() const { return m_zoom; }
    // Clamped to 1 ... 16; the level actions follow.
    void setZoom(int zoom);
    // "Zoom In", "Zoom Out", a separator, "1x", "2x", "4x", "8x".
    QList<QAction*> zoomActions() const { return m_zoomActions; }
    QMenu* contextMenu() const { return m_menu; }

    int selectedIndex() const { return m_selectedIndex; }
    int hoverIndex() const { return m_hoverIndex; }
    int dropIndex() const { return m_dropIndex; }
    int copyIndex() const { return m_copyIndex; }
    int cellSize() const { return 8 * m_zoom; }
    int columns() const;
    int rows() const;

    // The tile under a widget position, -1 for none.
    int indexAt(QPoint position) const;
    // The drag payload of a tile: its index and palette offset; null without the tile.
    QMimeData* dragData(int index) const;

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

public slots:
    void setSelectedIndex(int index);

signals:
    void selectedIndexChanged(int index);
    void itemDoubleClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    // Columns for a width; never 0.
    int columnsFor(int width) const;
    int rowsFor(int width) const;
    QRect cellRect(int index) const;
    // The thumbnails of rows firstRow ... lastRow on black, as wide as the columns.
    QImage thumbnails(int firstRow, int lastRow) const;
    // The height follows the tile count and zoom at once, not at the next layout.
    void relayout();
    void startDrag(int index);
    void clearTile();
    void pasteImage();
    void insertTile();
    void deleteTile();

    QPointer<TileSet> m_tileSet;
    QPointer<QMenu> m_menu;
    QPointer<QActionGroup> m_zoomGroup;
    QList<QAction*> m_zoomActions;
    int m_zoom = 6;
    int m_hoverIndex = -1;
    int m_selectedIndex = -1;
    int m_dropIndex = -1;
    int m_menuIndex = -1;
    int m_copyIndex = -1;
    Qt::MouseButtons m_pressButtons = Qt::NoButton;
    QPoint m_pressPosition{0, 0};
    QPointer<QAction> m_deleteAction;
    QList<QMetaObject::Connection> m_connections;
};
