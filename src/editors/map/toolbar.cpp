/*
 * Builds the map toolbar: three layer switches, number boxes for viewport, background,
 * transparency and snap, and a label for the map size. The widgets themselves hold the state, so
 * the getters read them directly and the setters write to them. User changes leave as signals, but
 * setters differ: a layer setter sends nothing, while a number setter sends its signal whenever
 * the value really changes. Code that answers such a signal by calling the setter again stops
 * there, since an equal value is not reported.
 */
#include "editors/map/toolbar.h"

#include "widgets/themediconengine.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>

namespace MapEditor {

ToolBar::ToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setWindowTitle(QStringLiteral("Map"));
    setObjectName(QStringLiteral("MapToolBar"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(24, 24));

    m_tiles = addLayerAction(QStringLiteral("Tiles"), QStringLiteral(":/LayerTiles"),
                             QStringLiteral("Show or hide the tile layer"));
    m_objects = addLayerAction(QStringLiteral("Objects"), QStringLiteral(":/LayerObjects"),
                               QStringLiteral("Show or hide the object layer"));
    m_sprites = addLayerAction(QStringLiteral("Sprites"), QStringLiteral(":/LayerSprites"),
                               QStringLiteral("Show or hide the sprite layer"));
    addSeparator();
    const QString viewportTip = QStringLiteral("Size in cells of the viewport");
    addLabel(QStringLiteral("Viewport"));
    m_viewportWidth = addSpinBox(1, 1000, 40, viewportTip);
    addLabel(QStringLiteral("\u00d7"));
    m_viewportHeight = addSpinBox(1, 1000, 32, viewportTip);
    addSeparator();
    addLabel(QStringLiteral("Background"));
    // The minimum, -1, stands for no background and is displayed as the special text; value()
    // still returns -1.
    m_background = addSpinBox(-1, 1024, -1, QStringLiteral("Tile index to be used as a background"),
                              QStringLiteral("None"));
    addLabel(QStringLiteral("Transparency"));
    m_transparency = addSpinBox(
        -1, 15, -1, QStringLiteral("Sets the transparency index of the tile set (0-15) or off"),
        QStringLiteral("Off"));
    addSeparator();
    addLabel(QStringLiteral("Snap"));
    // Here the special text covers 1, so "Off" is read back as a snap of 1 and never as 0.
    m_snap =
        addSpinBox(1, 16, 1, QStringLiteral("Sets the snap to grid size"), QStringLiteral("Off"));
    addSeparator();
    m_mapSize = new QLabel(this);
    m_mapSize->setToolTip(QStringLiteral("Map size in tiles and bytes"));
    addWidget(m_mapSize);

    // Connected only now that every value is in place, so construction sends nothing.
    connect(m_tiles, &QAction::triggered, this, &ToolBar::mapVisibilityChanged);
    // Uses triggered, so only a user's click or a trigger() call is reported and setObjectsVisible
    // stays silent. The other two layers work alike.
    connect(m_objects, &QAction::triggered, this, &ToolBar::objectVisibilityChanged);
    connect(m_sprites, &QAction::triggered, this, &ToolBar::spriteVisibilityChanged);
    // Either box leads to viewportEdited, because the receiver gets the size as a pair.
    connect(m_viewportWidth, &QSpinBox::valueChanged, this, &ToolBar::viewportEdited);
    connect(m_viewportHeight, &QSpinBox::valueChanged, this, &ToolBar::viewportEdited);
    connect(m_background, &QSpinBox::valueChanged, this, &ToolBar::backgroundTileIndexChanged);
    connect(m_transparency, &QSpinBox::valueChanged, this, &ToolBar::transparencyIndexChanged);
    connect(m_snap, &QSpinBox::valueChanged, this, &ToolBar::snapToValueChanged);
}

QAction* ToolBar::addLayerAction(const QString& text, const QString& icon, const QString& toolTip)
{
    QAction* action = addAction(themedIcon(icon), text);
    action->setCheckable(true);
    // Layers start visible, in step with the getters, which read this check mark.
    action->setChecked(true);
    action->setToolTip(toolTip);
    return action;
}

QSpinBox* ToolBar::addSpinBox(int minimum, int maximum, int value, const QString& toolTip,
                              const QString& specialText)
{
    auto* box = new QSpinBox(this);
    // The range must come before the value: a new QSpinBox runs from 0 to 99 and would turn an
    // initial -1 into 0.
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setToolTip(toolTip);
    // Shown in place of the number only while the box is at its minimum.
    box->setSpecialValueText(specialText);
    addWidget(box);
    return box;
}

void ToolBar::addLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setContentsMargins(6, 0, 4, 0);
    addWidget(label);
}

void ToolBar::viewportEdited()
{
    // Ignores which box changed and reads both, so the signal carries the complete size.
    emit viewPortChanged(viewportSize());
}

bool ToolBar::tilesVisible() const
{
    // A missing action counts as a hidden layer.
    return m_tiles && m_tiles->isChecked();
}

bool ToolBar::objectsVisible() const
{
    return m_objects && m_objects->isChecked();
}

bool ToolBar::spritesVisible() const
{
    return m_sprites && m_sprites->isChecked();
}

QSize ToolBar::viewportSize() const
{
    // A missing box gives 0, a value the boxes themselves cannot hold, as their range starts at 1.
    return QSize(m_viewportWidth ? m_viewportWidth->value() : 0,
                 m_viewportHeight ? m_viewportHeight->value() : 0);
}

int ToolBar::backgroundTileIndex() const
{
    // The fallback is the same -1 that the box uses for "None"; transparencyIndex does likewise
    // for "Off".
    return m_background ? m_background->value() : -1;
}

int ToolBar::transparencyIndex() const
{
    return m_transparency ? m_transparency->value() : -1;
}

int ToolBar::snap() const
{
    // Falls back to 1, the value the box shows as "Off".
    return m_snap ? m_snap->value() : 1;
}

QString ToolBar::mapSizeText() const
{
    return m_mapSize ? m_mapSize->text() : QString();
}

void ToolBar::setTilesVisible(bool visible)
{
    if (m_tiles) {
        // setChecked does not emit triggered, so mapVisibilityChanged is not sent and the caller
        // has to update the view itself if needed.
        m_tiles->setChecked(visible);
    }
}

void ToolBar::setObjectsVisible(bool visible)
{
    if (m_objects) {
        m_objects->setChecked(visible);
    }
}

void ToolBar::setSpritesVisible(bool visible)
{
    if (m_sprites) {
        m_sprites->setChecked(visible);
    }
}

// Each box reports on its own, so changing both sides sends two signals: from 40 by 32 to 20 by
// 16, viewPortChanged comes first with 20 by 32 and then with 20 by 16. Sides outside 1 to 1000
// are clamped.
void ToolBar::setViewportSize(QSize size)
{
    if (m_viewportWidth) {
        m_viewportWidth->setValue(size.width());
    }
    if (m_viewportHeight) {
        m_viewportHeight->setValue(size.height());
    }
}

void ToolBar::setBackgroundTileIndex(int index)
{
    if (m_background) {
        // The box clamps to its range, so -5 becomes -1, which means none, and 2000 becomes 1024.
        // The signal carries the clamped value.
        m_background->setValue(index);
    }
}

void ToolBar::setTransparencyIndex(int index)
{
    if (m_transparency) {
        // Clamped to -1 to 15 in the same way, with -1 meaning off.
        m_transparency->setValue(index);
    }
}

void ToolBar::setSnap(int snap)
{
    if (m_snap) {
        // A snap of 0 is raised to 1, which reads as "Off"; anything above 16 becomes 16.
        m_snap->setValue(snap);
    }
}

void ToolBar::setMapSizeText(const QString& text)
{
    if (m_mapSize) {
        // The text is shown as given; composing it is up to the caller.
        m_mapSize->setText(text);
    }
}

} // namespace MapEditor
