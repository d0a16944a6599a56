#pragma once

#include "widgets/coloureditor.h"
#include "widgets/palettegrid.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class Palette;

// A palette grid above a colour editor: the first entry of the selected range is loaded into
// the editor, and a colour confirmed there is written into every entry of the range.
class PaletteEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteEditor(QWidget* parent = nullptr);
    ~PaletteEditor() override;

    QPointer<Palette> palette() const { return m_palette; }
    int first() const { return m_first; }
    int last() const { return m_last; }

public slots:
    // Hides QWidget::setPalette on purpose. Grid and editor are enabled only with a palette.
    void setPalette(QPointer<Palette> palette);
    // Indices outside 0-255 are ignored.
    void setSelectedIndex(int index);

signals:
    void paletteChanged(int first, int last, QColor colour);

private slots:
    void colourChanged(QColor color, bool priority);
    void selectionChanged(int first, int last);

private:
    void load(int index);

    QPointer<Palette> m_palette;
    int m_first = 0;
    int m_last = 0;
    PaletteGrid m_grid;
    ColourEditor m_colourEditor;
};
