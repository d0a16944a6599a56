/*
 * Couples a row of input fields to one sprite animation in both directions. User edits call the
 * animation's setters, and its change signals come back to fill, which updates the fields. The
 * m_filling flag breaks the circle, since setting a spin box raises the same signal as a user's
 * edit. setAnimation moves these connections from the old animation to the new one.
 */
#include "editors/pixel/animationtoolbar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace SpriteEditor {

namespace {

QSpinBox* spinBox(int minimum, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

} // namespace

ToolBar::ToolBar(QWidget* parent)
    : QWidget(parent)
    , m_name(new QLineEdit(this))
    , m_width(spinBox(1, 16, this))
    , m_height(spinBox(1, 16, this))
    , m_delay(spinBox(0, 50, this))
{
    m_name->setPlaceholderText(tr("Enter a name..."));
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(m_name);
    box->addSpacing(5);
    box->addWidget(new QLabel(tr("W:"), this));
    box->addWidget(m_width);
    box->addSpacing(5);
    box->addWidget(new QLabel(tr("H:"), this));
    box->addWidget(m_height);
    box->addSpacing(5);
    box->addWidget(new QLabel(tr("Delay:"), this));
    box->addWidget(m_delay);

    // This connection ignores m_filling and comes before the one that calls setDelay, so listeners
    // hear a user's new delay before the animation receives it.
    connect(m_delay, &QSpinBox::valueChanged, this, &ToolBar::delayChanged);
    // The fields write into whatever animation is bound, except while they are being filled.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_animation && !m_filling)
            m_animation->setName(text);
    });
    connect(m_width, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_animation && !m_filling)
            m_animation->setWidth(value);
    });
    connect(m_height, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_animation && !m_filling)
            m_animation->setHeight(value);
    });
    connect(m_delay, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_animation && !m_filling)
            m_animation->setDelay(value);
    });
    setAnimation(nullptr);
}

void ToolBar::setAnimation(QPointer<SpriteAnim> animation)
{
    // Has to happen while m_animation still names the old animation. It also keeps fill from being
    // connected twice when the same one is bound again.
    if (m_animation)
        disconnect(m_animation, nullptr, this, nullptr);
    m_animation = animation;
    setEnabled(m_animation != nullptr);
    if (!m_animation)
        return;
    fill();
    connect(m_animation, &Animation::nameChanged, this, &ToolBar::fill);
    connect(m_animation, &Animation::sizeChanged, this, &ToolBar::fill);
    connect(m_animation, &Animation::delayChanged, this, &ToolBar::fill);
}

void ToolBar::fill()
{
    if (!m_animation || !m_name || !m_width || !m_height || !m_delay)
        return;
    // The spin boxes limit what they are given: an animation 20 wide shows as 16, and because of
    // this flag the 16 is not written back.
    m_filling = true;
    // setText would move the cursor to the end. While the user types, nameChanged returns here
    // with equal text, and the comparison leaves the cursor in place.
    if (m_name->text() != m_animation->name())
        m_name->setText(m_animation->name());
    const QSize size = m_animation->size();
    if (m_width->value() != size.width())
        m_width->setValue(size.width());
    if (m_height->value() != size.height())
        m_height->setValue(size.height());
    // Still reaches delayChanged, so the page's timer follows.
    if (m_delay->value() != m_animation->delay())
        m_delay->setValue(m_animation->delay());
    m_filling = false;
}

} // namespace SpriteEditor
