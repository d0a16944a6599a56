/*
 * Ties three sliders and three spin boxes to one colour. Each slider holds a level and its spin
 * box mirrors it, while m_colour keeps the 8-bit result. A slider that changes calls
 * sliderValuesChanged, which rebuilds the colour from all three levels, redraws the gradients and
 * emits colourChanged. setColour takes the same path by moving the sliders.
 */
#include "widgets/rgbeditor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace {
// The decimal constant, not 255 / 7: with it level 7 gives exactly 255.
constexpr double levelStep = 36.4285714;
} // namespace

// The sliders are members as well as child widgets. Members are destroyed before the QWidget base
// deletes its children, so each slider has left the child list by then.
RgbEditor::RgbEditor(QWidget* parent)
    : QWidget(parent)
    , m_red(QColor(221, 51, 51), this)
    , m_blue(QColor(51, 51, 221), this)
    , m_green(QColor(51, 221, 51), this)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(addChannel(&m_red, QStringLiteral("Red")));
    layout->addLayout(addChannel(&m_green, QStringLiteral("Green")));
    layout->addLayout(addChannel(&m_blue, QStringLiteral("Blue")));
}

RgbEditor::~RgbEditor() = default;

int RgbEditor::toLevel(int channel)
{
    // Truncation leaves level 7 to 255 alone: 254 * 7 / 255 is 6.
    return channel * 7 / 255;
}

int RgbEditor::toChannel(int level)
{
    // Rounding up keeps the round trip exact: level 3 gives 109.29, so 110, and 110 * 7 / 255 is 3
    // again, where 109 would fall to 2.
    return int(std::ceil(level * levelStep));
}

QColor RgbEditor::levelColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return QColor(toChannel(toLevel(rgb.red())), toChannel(toLevel(rgb.green())),
                  toChannel(toLevel(rgb.blue())), 255);
}

// The returned row has no parent; the caller must add it to a layout, which then owns it.
QHBoxLayout* RgbEditor::addChannel(ChannelSlider* slider, const QString& name)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);

    auto* label = new QLabel(name.left(1).toUpper(), this);
    label->setFixedWidth(20);
    row->addWidget(label);

    slider->setObjectName(name.toLower() + QStringLiteral("Slider"));
    slider->setRange(0, 7);
    slider->setPageStep(1);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setFocusProxy(this);
    row->addWidget(slider);

    auto* spin = new QSpinBox(this);
    spin->setObjectName(name.toLower() + QStringLiteral("Level"));
    spin->setFixedWidth(30);
    spin->setAlignment(Qt::AlignCenter);
    spin->setRange(0, 7);
    spin->setSingleStep(1);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row->addWidget(spin);

    connect(slider, &QSlider::valueChanged, this, &RgbEditor::sliderValuesChanged);
    connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    // A typed level moves its slider; the slider then reports the change as a drag would.
    // Setting the value the slider already holds emits nothing, so the pair cannot loop.
    connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    return row;
}

void RgbEditor::setColour(const QColor& colour)
{
    // Stays only if no slider moves; otherwise sliderValuesChanged replaces it.
    m_colour = colour;
    const QColor rgb = colour.toRgb();
    // Each slider that moves rebuilds the colour from the levels at that moment.
    m_red.setValue(toLevel(rgb.red()));
    m_green.setValue(toLevel(rgb.green()));
    m_blue.setValue(toLevel(rgb.blue()));
    // Needed when no slider moved: 110 and 128 are both level 3, yet they give different
    // gradients.
    updateGradients();
}

void RgbEditor::sliderValuesChanged(int)
{
    m_colour = QColor(toChannel(m_red.value()), toChannel(m_green.value()),
                      toChannel(m_blue.value()), 255);
    updateGradients();
    emit colourChanged(m_colour);
}

void RgbEditor::updateGradients()
{
    const QColor rgb = m_colour.toRgb();
    const int r = rgb.red();
    const int g = rgb.green();
    const int b = rgb.blue();
    // A gradient spans its own channel from 0 to 255 and holds the other two at their current
    // values.
    m_red.setColours(QColor(0, g, b), QColor(255, g, b));
    m_green.setColours(QColor(r, 0, b), QColor(r, 255, b));
    m_blue.setColours(QColor(r, g, 0), QColor(r, g, 255));
}
