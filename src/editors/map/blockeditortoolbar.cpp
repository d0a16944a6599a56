/*
 * Lays out one row of edit fields and passes each field's change signal straight on as a signal of
 * the tool bar, so an owner connects to the bar and not to its fields. The setters write into
 * those same fields, so a value that differs from the shown one comes back out through the
 * signals. No value is kept outside the fields, and the ranges of the spin boxes are what limits
 * the numbers.
 */
#include "editors/map/blockeditortoolbar.h"

#include "widgets/mapobjecttypecombo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

QSpinBox* spinBox(int minimum, int maximum, const QString& toolTip, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setToolTip(toolTip);
    return box;
}

} // namespace

BlockEditorToolBar::BlockEditorToolBar(QWidget* parent)
    : QWidget(parent)
{
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("Name"));
    m_blockType = new MapObjectTypeCombo(this);
    m_width = spinBox(1, 16, tr("Set the frame width in tiles"), this);
    m_height = spinBox(1, 16, tr("Set the frame height in tiles"), this);
    // A size typed digit by digit would pass through smaller sizes ("12" through "1"), and
    // each one crops every frame: the size is taken when the typing is done.
    m_width->setKeyboardTracking(false);
    m_height->setKeyboardTracking(false);
    m_delay = spinBox(0, 50,
                      tr("Set the delay between animation frames\n0 = No Delay, 1 = 25fps, "
                         "2 = 12.5fps"),
                      this);
    // Qt shows this text in place of the box's minimum, so a delay of 0 reads "None" while
    // delayChanged still carries 0.
    m_delay->setSpecialValueText(tr("None"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 5);
    layout->setSpacing(2);
    layout->addWidget(m_name);
    layout->addWidget(m_blockType);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(tr("W:"), this));
    layout->addWidget(m_width);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(tr("H:"), this));
    layout->addWidget(m_height);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(tr("Delay:"), this));
    layout->addWidget(m_delay);
    layout->addSpacing(5);

    // textChanged fires for setText as well as for typing, so setName is reported like an edit.
    connect(m_name, &QLineEdit::textChanged, this, &BlockEditorToolBar::nameChanged);
    connect(m_blockType, &MapObjectTypeCombo::currentTypeChanged, this,
            &BlockEditorToolBar::blockTypeChanged);
    connect(m_width, &QSpinBox::valueChanged, this, &BlockEditorToolBar::widthChanged);
    connect(m_height, &QSpinBox::valueChanged, this, &BlockEditorToolBar::heightChanged);
    connect(m_delay, &QSpinBox::valueChanged, this, &BlockEditorToolBar::delayChanged);
}

void BlockEditorToolBar::setName(const QString& name)
{
    if (m_name)
        m_name->setText(name);
}

void BlockEditorToolBar::setBlockType(MapObjectType type)
{
    if (m_blockType)
        m_blockType->setCurrentType(type);
}

void BlockEditorToolBar::setWidth(int width)
{
    // The box clamps first and signals only a change: with 4 shown, a width of 20 shows and
    // reports 16, and a second 20 reports nothing.
    if (m_width)
        m_width->setValue(width);
}

void BlockEditorToolBar::setHeight(int height)
{
    if (m_height)
        m_height->setValue(height);
}

void BlockEditorToolBar::setDelay(int delay)
{
    if (m_delay)
        m_delay->setValue(delay);
}
