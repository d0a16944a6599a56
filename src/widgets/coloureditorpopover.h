#pragma once

#include "widgets/coloureditor.h"
#include "widgets/popover.h"

#include <QColor>

// A colour editor in a speech bubble. It hides itself on ✓ (after emitting colourChanged)
// and on ⨉ (before emitting closed); placing and showing it is the owner's business.
class ColourEditorPopover : public Popover
{
    Q_OBJECT

public:
    explicit ColourEditorPopover(QWidget* parent);
    ~ColourEditorPopover() override;

    void setColour(const QColor& colour, bool priority);
    ColourEditor* editor() { return &m_editor; }

signals:
    void colourChanged(QColor colour, bool priority);
    void closed();

private slots:
    void confirmColourChanged(QColor colour, bool priority);
    void cancelled();

private:
    ColourEditor m_editor;
};
