/*
 * Wraps a ColourEditor in a popover and turns its two outcomes into hiding plus a signal, passing
 * a confirmed colour on unchanged.
 */
#include "widgets/coloureditorpopover.h"

ColourEditorPopover::ColourEditorPopover(QWidget* parent)
    : Popover(parent)
    , m_editor(this)
{
    m_editor.setObjectName(QStringLiteral("colourEditor"));
    addWidget(&m_editor);
    connect(&m_editor, &ColourEditor::colourChanged, this,
            &ColourEditorPopover::confirmColourChanged);
    connect(&m_editor, &ColourEditor::cancelled, this, &ColourEditorPopover::cancelled);
}

ColourEditorPopover::~ColourEditorPopover() = default;

void ColourEditorPopover::setColour(const QColor& colour, bool priority)
{
    m_editor.setColour(colour, priority);
}

void ColourEditorPopover::confirmColourChanged(QColor colour, bool priority)
{
    emit colourChanged(colour, priority);
    hide();
}

void ColourEditorPopover::cancelled()
{
    // The editor has already reverted to its load by now, since cancelClick does so before it
    // emits.
    hide();
    emit closed();
}
