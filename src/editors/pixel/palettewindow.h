#pragma once

#include "widgets/coloureditor.h"
#include "widgets/dockwidget.h"
#include "widgets/palettegrid.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>

class Palette;

// The "Palette Editor" dock: the 256 entries of one palette in a grid, a colour editor for
// the first entry of the selected range, and darken, lighten and gradient buttons. A
// confirmed colour goes into every entry of the range through Palette::setColour; the edit
// recorder makes the undo steps, so the dock pushes none.
class PaletteWindow : public DockWidget
{
    Q_OBJECT

public:
    explicit PaletteWindow(QWidget* parent = nullptr);
    ~PaletteWindow() override;

    // Hides QWidget::palette on purpose: the palette shown, null when none.
    QPointer<Palette> palette() const { return m_palette; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    PaletteGrid* grid() const { return m_grid; }
    ColourEditor* colourEditor() const { return m_colourEditor; }
    QPushButton* darkenButton() const { return m_darken; }
    QPushButton* lightenButton() const { return m_lighten; }
    QPushButton* gradientButton() const { return m_gradient; }

signals:
    void paletteChanged();

public slots:
    // Hides QWidget::setPalette on purpose. The range stays; the colour editor is loaded from
    // the new palette's first entry of it.
    void setPalette(QPointer<Palette> palette);

private slots:
    void colourChanged(QColor color, bool priority);
    void selectionChanged(int first, int last);
    void createGradient();

private:
    void loadEditor();

    QPointer<Palette> m_palette;
    QPointer<QPushButton> m_darken;
    QPointer<QPushButton> m_lighten;
    QPointer<QPushButton> m_gradient;
    QPointer<PaletteGrid> m_grid;
    QPointer<ColourEditor> m_colourEditor;
    int m_first = 0;
    int m_last = 0;
};
