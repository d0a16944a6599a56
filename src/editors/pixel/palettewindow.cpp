/*
 * Shows one palette for editing and writes changed colours back to it. A selection in the grid
 * sets the range m_first to m_last and loads its first entry into the colour editor, whose
 * colourChanged signal then writes to the whole range. Darken and lighten are passed on to that
 * editor, while the gradient is written to the palette directly. setPalette swaps the palette
 * under an unchanged range and disables the controls when there is none.
 */
#include "editors/pixel/palettewindow.h"

#include "model/palette.h"
#include "widgets/themediconengine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PaletteWindow::PaletteWindow(QWidget* parent)
    : DockWidget(parent)
    , m_darken(new QPushButton(this))
    , m_lighten(new QPushButton(this))
    , m_gradient(new QPushButton(this))
    , m_grid(new PaletteGrid(this))
    , m_colourEditor(new ColourEditor(this))
{
    setWindowTitle(tr("Palette Editor"));
    setMessage(tr("No palette selected"));
    setObjectName(QStringLiteral("paletteWindow"));
    setWindowIcon(themedIcon(QStringLiteral(":/Palette")));

    const struct
    {
        QPushButton* button;
        const char* icon;
        const char* tip;
    } buttons[] = {
        {m_darken, ":/Darken", QT_TR_NOOP("Darkens the selected colour(s)")},
        {m_lighten, ":/Lighten", QT_TR_NOOP("Lightens the selected colour(s)")},
        {m_gradient, ":/Gradient", QT_TR_NOOP("Create a gradient")},
    };
    for (const auto& entry : buttons) {
        entry.button->setIcon(themedIcon(QString::fromLatin1(entry.icon)));
        entry.button->setIconSize(QSize(24, 24));
        // QT_TR_NOOP only marks the tips for translation; the lookup itself happens here, so a tip
        // without the mark would stay out of the translation files.
        entry.button->setToolTip(tr(entry.tip));
        // The buttons wait for the first selectionChanged, which enables them.
        entry.button->setEnabled(false);
    }

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("paletteWidget"));
    auto* layout = new QVBoxLayout(content);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(1);
    buttonRow->setAlignment(Qt::AlignLeft);
    buttonRow->addWidget(m_darken);
    buttonRow->addWidget(m_lighten);
    buttonRow->addWidget(m_gradient);
    layout->addLayout(buttonRow);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(m_grid, 0, Qt::AlignCenter);
    layout->addLayout(gridRow, 1);
    layout->addWidget(m_colourEditor, 1);
    layout->addStretch();
    setContent(content);

    connect(m_colourEditor, &ColourEditor::colourChanged, this, &PaletteWindow::colourChanged);
    connect(m_grid, &PaletteGrid::selectionChanged, this, &PaletteWindow::selectionChanged);
    connect(m_darken, &QPushButton::pressed, m_colourEditor, &ColourEditor::darken);
    connect(m_lighten, &QPushButton::pressed, m_colourEditor, &ColourEditor::lighten);
    connect(m_gradient, &QPushButton::pressed, this, &PaletteWindow::createGradient);

    setActive(false);
    m_colourEditor->setFocusProxy(this);
    m_grid->setFocusProxy(this);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Ends construction in the same state that a later loss of the palette through
    // setPalette(nullptr) gives.
    setPalette(nullptr);
}

PaletteWindow::~PaletteWindow() = default;

void PaletteWindow::setPalette(QPointer<Palette> palette)
{
    m_palette = palette;
    const bool alive = bool(m_palette);
    setActive(alive);
    if (m_grid)
        m_grid->setEnabled(alive);
    if (m_colourEditor)
        m_colourEditor->setEnabled(alive);
    if (!alive) {
        setWindowTitle(tr("Palette Editor"));
        return;
    }
    if (m_grid)
        m_grid->setPalette(m_palette);
    setWindowTitle(tr("Palette: %1").arg(m_palette->name()));
    // A confirm must never write a colour read from the palette shown before.
    loadEditor();
}

void PaletteWindow::loadEditor()
{
    // A range that starts outside the palette, at -1 or at Palette::Size for example, leaves the
    // editor as it is.
    if (m_palette && m_grid && m_colourEditor && m_first >= 0 && m_first < Palette::Size)
        m_colourEditor->setColour(m_grid->colourAt(m_first), m_palette->priority(m_first));
}

void PaletteWindow::selectionChanged(int first, int last)
{
    m_first = first;
    m_last = last;
    if (m_darken)
        m_darken->setEnabled(true);
    if (m_lighten)
        m_lighten->setEnabled(true);
    // One entry has no second end to blend towards, so the gradient needs a range of at least two.
    if (m_gradient)
        m_gradient->setEnabled(last != first);
    loadEditor();
}

void PaletteWindow::colourChanged(QColor colour, bool priority)
{
    if (m_palette) {
        // Both ends are included: a range of 3 to 5 gives three entries the same colour and the
        // same priority.
        for (int index = m_first; index <= m_last; ++index)
            m_palette->setColour(index, colour, priority);
    }
    if (m_grid)
        m_grid->update();
    emit paletteChanged();
}

void PaletteWindow::createGradient()
{
    if (!m_palette || !m_grid)
        return;
    const QColor c1 = m_grid->colourAt(m_first);
    const QColor c2 = m_grid->colourAt(m_last);
    // The span counts steps, not entries: the range 10 to 14 has span 4 and three entries between
    // its ends. Below 2 there is nothing to fill, and the early return also keeps a span of 0 out
    // of the divisions.
    const int span = m_last - m_first;
    if (c1.rgba() == c2.rgba() || span < 2)
        return;
    // Integer steps truncated toward zero; the palette snaps each colour to a Next level.
    const int dr = (c2.red() - c1.red()) / span;
    const int dg = (c2.green() - c1.green()) / span;
    const int db = (c2.blue() - c1.blue()) / span;
    // The ends are not written. With red going from 0 to 255 over span 4 the step is 63, so the
    // inner entries get 63, 126 and 189 and the last keeps 255. Each entry keeps its own priority.
    for (int i = 1; i < span; ++i) {
        const int index = m_first + i;
        const QColor colour(c1.red() + i * dr, c1.green() + i * dg, c1.blue() + i * db);
        m_palette->setColour(index, colour, m_palette->priority(index));
    }
}
