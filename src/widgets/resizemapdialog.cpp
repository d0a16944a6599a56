/*
 * Asks for a new map size and for the position of the old map within it. setSize loads the present
 * size into both the labels and the spin boxes, so confirming without edits keeps it. The arrow
 * buttons record their id as the anchor, and validate tests the entered size against MapSizeLimit
 * before it lets the dialog pass.
 */
#include "widgets/resizemapdialog.h"

#include "widgets/mapsizelimit.h"
#include "widgets/themediconengine.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <array>

namespace {
// Ties an arrow icon's resource path to the id its button has in the group.
struct AnchorButton
{
    const char* icon;
    int id;
};

// In grid order, three to a row; the ids are Qt's alignment flags.
constexpr std::array<AnchorButton, 9> anchorButtons = {{
    {":Arrow/NW", Qt::AlignTop | Qt::AlignLeft},
    {":Arrow/N", Qt::AlignTop | Qt::AlignHCenter},
    {":Arrow/NE", Qt::AlignTop | Qt::AlignRight},
    {":Arrow/W", Qt::AlignVCenter | Qt::AlignLeft},
    {":Arrow/Centre", Qt::AlignVCenter | Qt::AlignHCenter},
    {":Arrow/E", Qt::AlignVCenter | Qt::AlignRight},
    {":Arrow/SW", Qt::AlignBottom | Qt::AlignLeft},
    {":Arrow/S", Qt::AlignBottom | Qt::AlignHCenter},
    {":Arrow/SE", Qt::AlignBottom | Qt::AlignRight},
}};

// The equal stretch factors give the present value and the new one the same share of the row. The
// layout is returned without a parent, so the caller has to hand it to one.
QHBoxLayout* sizeRow(QLabel* current, QSpinBox* spin)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(current, 1, Qt::AlignRight);
    row->addWidget(spin, 1, Qt::AlignRight);
    return row;
}

QSpinBox* sideBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // A spin box stops at 99 by default and clamps what it is given, so the range must be set
    // before a value.
    box->setRange(1, 65535);
    return box;
}
} // namespace

ResizeMapDialog::ResizeMapDialog(QWidget* parent)
    : DialogBase(parent)
{
    setTitle(tr("Resize Map"));
    setContentsMargins(0, 0, 0, 0);
    m_currentWidth = new QLabel(QStringLiteral("0"), this);
    m_currentHeight = new QLabel(QStringLiteral("0"), this);
    m_width = sideBox(this);
    m_height = sideBox(this);

    m_anchors = new QButtonGroup(this);
    m_anchors->setExclusive(true);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < int(anchorButtons.size()); ++i) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        button->setFixedSize(32, 32);
        button->setIconSize(QSize(32, 32));
        button->setIcon(themedIcon(QString::fromLatin1(anchorButtons[i].icon)));
        // The id is what idClicked later passes to setAnchor. Top left, for example, is 0x20 |
        // 0x01 = 33; such ids are positive and stay clear of the group's -1 for "no button".
        m_anchors->addButton(button, anchorButtons[i].id);
        // Entry 5 lands in row 1, column 2, the place of the east arrow.
        grid->addWidget(button, i / 3, i % 3);
    }
    // Checking a button from code does not send idClicked, so this shows the initial anchor
    // without setting it again.
    if (QAbstractButton* centre = m_anchors->button(m_anchor))
        centre->setChecked(true);

    addLayoutRow(tr("Width"), sizeRow(m_currentWidth, m_width));
    addLayoutRow(tr("Height"), sizeRow(m_currentHeight, m_height));
    addLayoutRow(tr("Position"), grid);
    connect(m_anchors, &QButtonGroup::idClicked, this, &ResizeMapDialog::setAnchor);
}

void ResizeMapDialog::setSize(QSize size)
{
    if (m_currentWidth)
        m_currentWidth->setText(QStringLiteral("%1").arg(size.width()));
    if (m_currentHeight)
        m_currentHeight->setText(QStringLiteral("%1").arg(size.height()));
    if (m_width) {
        m_width->setMinimum(1);
        // A side of 0 is raised to 1 by the minimum, while the label still shows 0.
        m_width->setValue(size.width());
    }
    if (m_height) {
        m_height->setMinimum(1);
        m_height->setValue(size.height());
    }
}

QSize ResizeMapDialog::size() const
{
    // A missing spin box counts as 0, which validate refuses because a side must be at least 1.
    return QSize(m_width ? m_width->value() : 0, m_height ? m_height->value() : 0);
}

void ResizeMapDialog::setAnchor(int id)
{
    m_anchor = id;
}

bool ResizeMapDialog::validate()
{
    // The spin boxes bound each side on its own; the limit on the total number of cells is tested
    // here.
    if (!MapSizeLimit::allows(size())) {
        setError(MapSizeLimit::message());
        return false;
    }
    return true;
}
