/*
 * Binds a set of input widgets to one stored placement, m_sprite. setSprite stores a copy and fill
 * writes it into the widgets; an edit in a widget runs apply, which reads them all back and emits
 * spriteEdited if the result differs. Both directions share m_updating, which keeps the signals
 * raised by fill from being taken for edits.
 */
#include "editors/map/spriteproperties.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace MapEditor {

SpriteProperties::SpriteProperties(QWidget* parent)
    : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(QStringLiteral("Name"), m_name);
    m_mirror = addCheckBox(QStringLiteral("Mirror"), QStringLiteral("mirror"));
    form->addRow(m_mirror);
    m_flip = addCheckBox(QStringLiteral("Flip"), QStringLiteral("flip"));
    form->addRow(m_flip);
    m_rotate = addCheckBox(QStringLiteral("Rotate"), QStringLiteral("rotate"));
    form->addRow(m_rotate);
    m_startFrame = addSpinBox(QStringLiteral("startFrame"), 255);
    form->addRow(QStringLiteral("Start frame"), m_startFrame);
    m_initialDelay = addSpinBox(QStringLiteral("initialDelay"), 9999);
    form->addRow(QStringLiteral("Initial delay"), m_initialDelay);
    m_repeatDelay = addSpinBox(QStringLiteral("repeatDelay"), 9999);
    form->addRow(QStringLiteral("Repeat delay"), m_repeatDelay);
    m_paletteOffset = addSpinBox(QStringLiteral("paletteOffset"), 15);
    form->addRow(QStringLiteral("Palette offset"), m_paletteOffset);

    // The name is applied when editing ends, by Enter or loss of focus, and not at each keystroke.
    // The boxes below apply each change at once.
    connect(m_name, &QLineEdit::editingFinished, this, &SpriteProperties::apply);
    for (QCheckBox* box : {m_mirror.data(), m_flip.data(), m_rotate.data()}) {
        connect(box, &QCheckBox::toggled, this, &SpriteProperties::apply);
    }
    for (QSpinBox* box : {m_startFrame.data(), m_initialDelay.data(), m_repeatDelay.data(),
                          m_paletteOffset.data()}) {
        connect(box, &QSpinBox::valueChanged, this, &SpriteProperties::apply);
    }
    // The connections already exist, so this first fill relies on m_updating to stay silent.
    fill();
    setEnabled(false);
}

QSpinBox* SpriteProperties::addSpinBox(const QString& name, int maximum)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    // setValue clamps to this range, so a stored delay of 12000 shows as 9999. m_sprite keeps the
    // 12000 until the next edit, when apply reads 9999 back.
    box->setRange(0, maximum);
    return box;
}

QCheckBox* SpriteProperties::addCheckBox(const QString& text, const QString& name)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    return box;
}

void SpriteProperties::setSprite(const Map::PlacedSprite& sprite)
{
    m_sprite = sprite;
    fill();
    setEnabled(true);
}

void SpriteProperties::fill()
{
    // The setters emit their change signals immediately. Without the flag, apply would run after
    // the first changed widget and read the rest while they still show the previous sprite,
    // overwriting m_sprite halfway through.
    m_updating = true;
    if (m_name) {
        m_name->setText(m_sprite.name);
    }
    if (m_mirror) {
        m_mirror->setChecked(m_sprite.mirror);
    }
    if (m_flip) {
        m_flip->setChecked(m_sprite.flip);
    }
    if (m_rotate) {
        m_rotate->setChecked(m_sprite.rotate);
    }
    if (m_startFrame) {
        m_startFrame->setValue(m_sprite.startFrame);
    }
    if (m_initialDelay) {
        m_initialDelay->setValue(m_sprite.initialDelay);
    }
    if (m_repeatDelay) {
        m_repeatDelay->setValue(m_sprite.repeatDelay);
    }
    if (m_paletteOffset) {
        m_paletteOffset->setValue(m_sprite.paletteOffset);
    }
    m_updating = false;
}

void SpriteProperties::apply()
{
    if (m_updating) {
        return;
    }
    // Starts from the stored placement so that fields without a widget keep their values.
    Map::PlacedSprite edited = m_sprite;
    if (m_name) {
        edited.name = m_name->text();
    }
    edited.mirror = m_mirror && m_mirror->isChecked();
    edited.flip = m_flip && m_flip->isChecked();
    edited.rotate = m_rotate && m_rotate->isChecked();
    if (m_startFrame) {
        edited.startFrame = m_startFrame->value();
    }
    if (m_initialDelay) {
        edited.initialDelay = m_initialDelay->value();
    }
    if (m_repeatDelay) {
        edited.repeatDelay = m_repeatDelay->value();
    }
    if (m_paletteOffset) {
        edited.paletteOffset = m_paletteOffset->value();
    }
    // Ending a name edit without changing the text must not count as an edit.
    if (edited != m_sprite) {
        // Stored before the signal, so a receiver that calls sprite() sees the new values. The
        // signal carries the local copy, which a setSprite call from a receiver cannot alter.
        m_sprite = edited;
        emit spriteEdited(edited);
    }
}

} // namespace MapEditor
