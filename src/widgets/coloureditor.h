#pragma once

#include "widgets/areafill.h"
#include "widgets/rgbeditor.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// Edits one palette entry: its Next colour and its Layer 2 priority. Shows the loaded
// colour beside the edited one; ✓ hands the edit on through colourChanged, ⨉ reverts to the
// load. The editor never writes to a palette itself.
class ColourEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ColourEditor(QWidget* parent = nullptr);
    ~ColourEditor() override;

    // Loads an entry: both swatches show the colour, the box the priority, ✓ is disabled.
    void setColour(const QColor& colour, bool priority);
    // Shows a colour as the edited value, keeping the load.
    void showColour(const QColor& colour);

    QColor loadedColour() const { return m_oldSwatch.colour(); }
    QColor editedColour() const { return m_newSwatch.colour(); }
    bool loadedPriority() const { return m_loadedPriority; }

public slots:
    // One step darker or lighter: the first factor from 100 that changes a level. Black
    // cannot get darker nor white lighter; those change and emit nothing.
    void darken();
    void lighten();

signals:
    // The colour always carries the slider levels, opaque.
    void colourChanged(QColor colour, bool priority);
    void cancelled();

private slots:
    void rgbValueChanged(QColor colour);
    void okClick();
    void cancelClick();
    void priorityChanged(bool checked);

private:
    template <typename Step> void stepColour(Step step);
    void updateOkButton();

    RgbEditor m_rgbEditor;
    AreaFill m_oldSwatch;
    AreaFill m_newSwatch;
    QPushButton m_okButton;
    QPushButton m_cancelButton;
    QLabel m_spacer;
    QCheckBox m_priorityBox;
    bool m_loadedPriority = false;
};
