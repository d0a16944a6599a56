#pragma once

#include <QPointer>
#include <QSize>
#include <QToolBar>

class QAction;
class QLabel;
class QSpinBox;

namespace MapEditor {

// The main window's one map tool bar ("Map"): layer switches, viewport size, background tile,
// transparency index, snap and the map's size. It holds no map; the current map page fills it
// (with its signals blocked) and listens to it. Constructing it sends nothing.
class ToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent);

    bool tilesVisible() const;
    bool objectsVisible() const;
    bool spritesVisible() const;
    QSize viewportSize() const;
    int backgroundTileIndex() const;
    int transparencyIndex() const;
    int snap() const;
    QString mapSizeText() const;

signals:
    void transparencyIndexChanged(int index);
    void snapToValueChanged(int value);
    void mapVisibilityChanged(bool visible);
    void objectVisibilityChanged(bool visible);
    void spriteVisibilityChanged(bool visible);
    void backgroundTileIndexChanged(int index);
    void viewPortChanged(QSize size);

public slots:
    // Check states set from code send nothing; spin box values that change send their signal.
    void setTilesVisible(bool visible);
    void setObjectsVisible(bool visible);
    void setSpritesVisible(bool visible);
    // The width first, then the height: a change of both sends viewPortChanged twice.
    void setViewportSize(QSize size);
    void setBackgroundTileIndex(int index);
    void setTransparencyIndex(int index);
    void setSnap(int snap);
    void setMapSizeText(const QString& text);

private:
    QAction* addLayerAction(const QString& text, const QString& icon, const QString& toolTip);
    QSpinBox* addSpinBox(int minimum, int maximum, int value, const QString& toolTip,
                         const QString& specialText = {});
    void addLabel(const QString& text);
    void viewportEdited();

    QPointer<QAction> m_tiles;
    QPointer<QAction> m_objects;
    QPointer<QAction> m_sprites;
    QPointer<QSpinBox> m_viewportWidth;
    QPointer<QSpinBox> m_viewportHeight;
    QPointer<QSpinBox> m_background;
    QPointer<QSpinBox> m_transparency;
    QPointer<QSpinBox> m_snap;
    QPointer<QLabel> m_mapSize;
};

} // namespace MapEditor
