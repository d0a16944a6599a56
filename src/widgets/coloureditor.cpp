/*
 * Edits one colour and one priority flag against a remembered load. The old swatch and
 * m_loadedPriority hold that load, the new swatch and the priority box the edit, and
 * updateOkButton compares the two pairs to decide whether there is anything to confirm. Edits come
 * in from the sliders through rgbValueChanged, from darken and lighten through stepColour, or from
 * showColour. Confirming turns the edit into the new load before it is announced; cancelling runs
 * the load through setColour again.
 */
#include "widgets/coloureditor.h"

#include <QBoxLayout>

ColourEditor::ColourEditor(QWidget* parent)
    : QWidget(parent)
    , m_rgbEditor(this)
    , m_oldSwatch(this)
    , m_newSwatch(this)
    , m_okButton(QStringLiteral("\u2713"), this)
    , m_cancelButton(QStringLiteral("\u2a09"), this)
    , m_spacer(this)
    , m_priorityBox(tr("Priority"), this)
{
    m_rgbEditor.setObjectName(QStringLiteral("rgbEditor"));
    m_oldSwatch.setObjectName(QStringLiteral("oldSwatch"));
    m_newSwatch.setObjectName(QStringLiteral("newSwatch"));
    m_okButton.setObjectName(QStringLiteral("okButton"));
    m_cancelButton.setObjectName(QStringLiteral("cancelButton"));
    m_priorityBox.setObjectName(QStringLiteral("priorityBox"));

    m_oldSwatch.setFixedSize(48, 32);
    m_newSwatch.setFixedSize(48, 32);
    m_okButton.setFixedSize(32, 32);
    // Nothing is loaded yet, so there is nothing to confirm.
    m_okButton.setEnabled(false);
    m_cancelButton.setFixedSize(32, 32);
    m_spacer.setMinimumWidth(100);
    m_spacer.setContentsMargins(0, 0, 20, 0);
    m_spacer.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priorityBox.setToolTip(tr("Layer 2 priority\nIf set, this colour will always appear on top"));
    // The box stays locked until the first setColour gives it a priority to be compared with.
    m_priorityBox.setEnabled(false);
    // Focus meant for the buttons or the box goes to the editor itself.
    m_okButton.setFocusProxy(this);
    m_cancelButton.setFocusProxy(this);
    m_priorityBox.setFocusProxy(this);
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    auto* swatches = new QVBoxLayout;
    swatches->setSpacing(1);
    swatches->addWidget(&m_oldSwatch, 1);
    swatches->addWidget(&m_newSwatch, 1);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(1, 1, 1, 1);
    top->setSpacing(1);
    top->setAlignment(Qt::AlignTop);
    top->addLayout(swatches, 1);
    top->addWidget(&m_rgbEditor, 2);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(1);
    bottom->addWidget(&m_priorityBox, 0, Qt::AlignVCenter);
    // The large stretch factor gives the spacer the spare width, which keeps the buttons at the
    // right edge.
    bottom->addWidget(&m_spacer, 1000, Qt::AlignRight);
    bottom->addWidget(&m_okButton);
    bottom->addWidget(&m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(1);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(top, 1);
    layout->setAlignment(top, Qt::AlignTop);
    layout->addLayout(bottom, 1);
    layout->setAlignment(bottom, Qt::AlignTop);
    // Spare height goes here, as 10000 outweighs the factors of 1 above, so both rows stay packed
    // at the top.
    layout->addStretch(10000);

    connect(&m_okButton, &QPushButton::clicked, this, &ColourEditor::okClick);
    connect(&m_cancelButton, &QPushButton::clicked, this, &ColourEditor::cancelClick);
    connect(&m_priorityBox, &QCheckBox::toggled, this, &ColourEditor::priorityChanged);
    connect(&m_rgbEditor, &RgbEditor::colourChanged, this, &ColourEditor::rgbValueChanged);
}

ColourEditor::~ColourEditor() = default;

void ColourEditor::setColour(const QColor& colour, bool priority)
{
    m_rgbEditor.setColour(colour);
    m_loadedPriority = priority;
    m_oldSwatch.setColour(colour);
    {
        // Showing the load is no edit.
        const QSignalBlocker blocker(&m_priorityBox);
        m_priorityBox.setChecked(priority);
    }
    m_priorityBox.setEnabled(true);
    m_okButton.setEnabled(false);
    // Runs last because it ends in updateOkButton: old swatch, loaded priority and box must hold
    // the load by then, or the comparison would be made against the previous entry.
    showColour(colour);
}

void ColourEditor::showColour(const QColor& colour)
{
    m_rgbEditor.setColour(colour.toRgb());
    m_newSwatch.setColour(colour);
    updateOkButton();
}

void ColourEditor::darken()
{
    // The lambda only fixes the direction; stepColour does the search. That template is defined in
    // this file alone, so its callers have to live here too.
    stepColour([](const QColor& base, int factor) { return base.darker(factor); });
}

void ColourEditor::lighten()
{
    stepColour([](const QColor& base, int factor) { return base.lighter(factor); });
}

// A raw darker or lighter colour would snap back to the old levels when stored, so the new
// swatch takes the colour of the levels the step reached.
template <typename Step> void ColourEditor::stepColour(Step step)
{
    const QColor base = m_rgbEditor.colour().toRgb();
    const int red = RgbEditor::toLevel(base.red());
    const int green = RgbEditor::toLevel(base.green());
    const int blue = RgbEditor::toLevel(base.blue());
    // Each candidate is computed from base, not from the one before, so the factors do not
    // compound: a value of 200 darkened by factor 125 becomes 160. If no factor up to 198 changes
    // a level, the loop runs out and sliders, swatch and button stay as they were.
    for (int factor = 100; factor <= 198; ++factor) {
        const QColor candidate = step(base, factor).toRgb();
        // One changed component is enough to count as a step.
        if (RgbEditor::toLevel(candidate.red()) != red ||
            RgbEditor::toLevel(candidate.green()) != green ||
            RgbEditor::toLevel(candidate.blue()) != blue) {
            m_rgbEditor.setColour(candidate);
            // Set after the sliders, so the level colour is what remains in the swatch even if the
            // sliders report a change of their own.
            m_newSwatch.setColour(RgbEditor::levelColour(candidate));
            updateOkButton();
            return;
        }
    }
}

void ColourEditor::rgbValueChanged(QColor colour)
{
    m_newSwatch.setColour(colour);
    updateOkButton();
}

void ColourEditor::okClick()
{
    // What is handed on is what the sliders show; it becomes the load, so ⨉ afterwards shows
    // what the palette now holds.
    const QColor confirmed = RgbEditor::levelColour(m_rgbEditor.colour());
    const bool priority = m_priorityBox.isChecked();
    // The load is replaced before the signal goes out, so a slot that asks for loadedColour or
    // loadedPriority gets the confirmed values.
    m_oldSwatch.setColour(confirmed);
    m_newSwatch.setColour(confirmed);
    m_loadedPriority = priority;
    emit colourChanged(confirmed, priority);
}

void ColourEditor::cancelClick()
{
    // Reverts before emitting, so a listener already finds the loaded entry in the editor.
    setColour(m_oldSwatch.colour(), m_loadedPriority);
    emit cancelled();
}

void ColourEditor::priorityChanged(bool)
{
    updateOkButton();
}

void ColourEditor::updateOkButton()
{
    // Comparing with the load, rather than noting that an edit took place, lets an undone edit
    // disable the button again: ticking the box and unticking it ends where it began. QColor also
    // compares alpha and colour spec, not just the visible shade.
    const bool colourDiffers = m_newSwatch.colour() != m_oldSwatch.colour();
    m_okButton.setEnabled(colourDiffers || m_priorityBox.isChecked() != m_loadedPriority);
}
