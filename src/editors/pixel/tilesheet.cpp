/*
 * Ties a form of check boxes, an edge list and a spin box to the attributes of one tile. The
 * constructor gives each flag box its bit as a dynamic property and each edge item its bit as
 * data, so the slots need no switch over widgets. setTile cuts the connections to the previous
 * tile, loads the form and then connects again; from there the two slots and a direct link from
 * the spin box write into the tile. The tile and the widgets are held in QPointers, and a null one
 * just skips its part.
 */
#include "editors/pixel/tilesheet.h"

#include "model/tile.h"
#include "widgets/checklist.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QStandardItem>

namespace {

const char* const attributeProperty = "attribute";
// setTile and solidStateChanged both read an item's bit under this role, so it has to match the
// role that the list fills in.
constexpr int edgeRole = Qt::UserRole + 1;

} // namespace

TileSheet::TileSheet(QWidget* parent)
    : QWidget(parent)
    , m_form(new QFormLayout)
    , m_deadly(new QCheckBox(this))
    , m_collectible(new QCheckBox(this))
    , m_climbable(new QCheckBox(this))
    , m_door(new QCheckBox(this))
    , m_value(new QSpinBox(this))
    , m_solidEdges(new CheckList(this))
{
    const struct
    {
        QCheckBox* box;
        int bit;
        const char* tip;
    } flags[] = {
        {m_deadly, Tile::TA_DEADLY, QT_TR_NOOP("Makes this tile harmful to the player")},
        {m_collectible, Tile::TA_COLLECTIBLE,
         QT_TR_NOOP("Tile can be picked up/removed on contact with the player")},
        {m_climbable, Tile::TA_LADDER,
         QT_TR_NOOP("Tile represents a rope/ladder climbable element")},
        {m_door, Tile::TA_DOOR, QT_TR_NOOP("May be used as a door or exit")},
    };
    for (const auto& flag : flags) {
        // updateAttributes reads this bit back from the sender, so one slot serves all four boxes.
        flag.box->setProperty(attributeProperty, flag.bit);
        flag.box->setToolTip(tr(flag.tip));
    }

    m_value->setRange(0, 255);
    m_value->setMinimumHeight(m_value->sizeHint().height());

    m_solidEdges->setAllCheckedText(tr("All Sides"));
    m_solidEdges->setNoneCheckedText(tr("Empty"));
    m_solidEdges->setUndefinedText(QStringLiteral("Oook!"));
    m_edgeItems[0] = m_solidEdges->addItem(tr("Top"), int(Tile::TA_TOPSOLID), Qt::Unchecked);
    m_edgeItems[1] = m_solidEdges->addItem(tr("Right"), int(Tile::TA_RIGHTSOLID), Qt::Unchecked);
    m_edgeItems[2] = m_solidEdges->addItem(tr("Bottom"), int(Tile::TA_BOTTOMSOLID), Qt::Unchecked);
    m_edgeItems[3] = m_solidEdges->addItem(tr("Left"), int(Tile::TA_LEFTSOLID), Qt::Unchecked);

    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_form->addRow(tr("Solid Edges"), m_solidEdges);
    m_form->addRow(tr("Deadly/Harmful"), m_deadly);
    m_form->addRow(tr("Collectible"), m_collectible);
    m_form->addRow(tr("Climbable"), m_climbable);
    m_form->addRow(tr("Door/Exit"), m_door);
    m_form->addRow(tr("Value/Weight"), m_value);
    setLayout(m_form);
}

TileSheet::~TileSheet() = default;

void TileSheet::setTile(QPointer<Tile> tile)
{
    // Cutting comes before loading: a spin box still connected to the old tile would write the new
    // tile's value into it.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_tile = tile;
    // With null the widgets keep their last values, but nothing is connected, so edits reach no
    // tile.
    if (!m_tile)
        return;

    // Nothing is connected while loading, so showing a tile writes nothing back.
    const QList<QCheckBox*> boxes{m_deadly, m_collectible, m_climbable, m_door};
    for (QCheckBox* box : boxes) {
        if (box)
            box->setChecked(m_tile->hasAttribute(box->property(attributeProperty).toInt()));
    }
    if (m_value)
        m_value->setValue(m_tile->value());
    for (QStandardItem* item : m_edgeItems) {
        if (item) {
            const bool on = m_tile->hasAttribute(item->data(edgeRole).toInt());
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }

    for (QCheckBox* box : boxes) {
        if (box)
            m_connections << connect(box, &QCheckBox::toggled, this, &TileSheet::updateAttributes);
    }
    if (m_solidEdges)
        m_connections << connect(m_solidEdges, &CheckList::checkStateChanged, this,
                                 &TileSheet::solidStateChanged);
    if (m_value)
        m_connections << connect(m_value, &QSpinBox::valueChanged, m_tile, &Tile::setValue);
}

// Outside a signal sender() is null, so the bit stays invalid and the tile is left alone.
void TileSheet::updateAttributes(bool state)
{
    const QVariant bit = sender() ? sender()->property(attributeProperty) : QVariant();
    if (m_tile && bit.isValid())
        m_tile->setAttribute(bit.toInt(), state);
}

void TileSheet::solidStateChanged(int)
{
    // Top, Left, Bottom, Right: every edge bit is written again on each change.
    for (int i : {0, 3, 2, 1}) {
        QStandardItem* item = m_edgeItems[size_t(i)];
        if (!item)
            continue;
        const QVariant bit = item->data(edgeRole);
        // Only a full check counts as solid. With Top and Left checked, their two bits are set and
        // those of Bottom and Right are cleared.
        if (m_tile && bit.isValid())
            m_tile->setAttribute(bit.toInt(), item->checkState() == Qt::Checked);
    }
}
