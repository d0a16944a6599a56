/*
 * Fills in the page's widget pointers, joins the widgets by signals and later fits the tool column
 * to the page's height. buildLayout() has to come first, since the other steps use the widgets it
 * stores. Scrolling runs in a circle: the canvas reports range and position to the page, the page
 * sets the bars, and the bars send their values back to the canvas.
 */
#include "editors/pixel/imageeditorviewbuilder.h"

#include "editors/pixel/imageeditorview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace ImageEditor {

namespace {
constexpr int columnSpacing = 5;
} // namespace

ViewBuilder::ViewBuilder(View* view)
    : QObject(view)
    , m_view(view)
{
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewBuilder::buildLayout()
{
    using namespace Brimlark::Ui;
    View* view = m_view;
    if (!view)
        return;
    // The page owns these widgets as their parent; its own members are only weak pointers.
    view->m_canvas = new Canvas(QSize(256, 192), view);
    view->m_verticalBar = new QScrollBar(Qt::Vertical, view);
    view->m_horizontalBar = new QScrollBar(Qt::Horizontal, view);
    view->m_toolPalette = new ToolPalette(2, view);
    view->m_colourPalette = new ColourPalette(Qt::Vertical, view);
    view->m_toolBar = new ToolBar(view);

    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* column = new QVBoxLayout;
    column->setSpacing(columnSpacing);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view->m_toolPalette, 0, Qt::AlignTop);
    column->addWidget(view->m_colourPalette, 0, Qt::AlignTop);
    // Takes up the spare height, so the tools and the strip stay together at the top.
    column->addStretch(10000);
    layout->addLayout(column, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->addWidget(view->m_toolBar, 0, 0);
    grid->addWidget(view->m_canvas, 1, 0);
    grid->addWidget(view->m_verticalBar, 1, 1);
    grid->addWidget(view->m_horizontalBar, 2, 0);
    // With a stretch of 10000 against 0 for the tool column, extra width goes to the canvas side.
    layout->addLayout(grid, 10000);
    view->setContentsMargins(5, 5, 5, 5);

    // Before the wiring: none of this reaches the canvas, which keeps its own defaults.
    ToolPalette* tools = view->m_toolPalette;
    tools->addButtons({Draw,  Line,     Rectangle, RectangleFill, Circle,    Fill,
                       Pick,  Select,   Resize,    Grid,          ZoomIn,    ZoomOut,
                       Erase, MoveLeft, MoveUp,    MoveDown,      MoveRight, Cut,
                       Copy,  Paste,    Crop,      Save,          Open});
    tools->setChecked(Grid, false);
    view->m_colourPalette->setPrimaryColour(1);
    view->m_colourPalette->setSecondaryColour(0);
    tools->setChecked(Draw, true);
    for (ToolButton button : {Open, Resize, Crop, Erase})
        tools->setButtonEnabled(button, false);
}

void ViewBuilder::buildGridMenu()
{
    View* view = m_view;
    if (!view || !view->m_toolPalette)
        return;
    view->m_gridMenu = new QMenu(tr("Grid"), view);
    QAction* lines = view->m_gridMenu->addAction(tr("Lines"));
    lines->setCheckable(true);
    // The connection lives as long as the page, so the lambda holds the canvas weakly in case it
    // goes first.
    QPointer<Canvas> canvas = view->m_canvas;
    connect(lines, &QAction::toggled, view, [canvas](bool on) {
        if (canvas) {
            canvas->setGridLinesVisible(on);
            canvas->repaint();
        }
    });
    // The menu shares the tool button's own action, so both show one checked state, and the new
    // text applies to that action everywhere.
    if (QAction* checkers = view->m_toolPalette->action(Brimlark::Ui::Grid)) {
        checkers->setText(tr("Checkers"));
        view->m_gridMenu->addAction(checkers);
    }
    view->m_toolPalette->setMenu(Brimlark::Ui::Grid, view->m_gridMenu);
}

void ViewBuilder::wireUp()
{
    View* view = m_view;
    if (!view)
        return;
    // A plain pointer without a check: buildLayout() must have created the canvas and the other
    // widgets by now.
    Canvas* canvas = view->m_canvas;
    connect(canvas, &Canvas::scrollValuesChanged, view, &View::updateScrollAmounts);
    connect(canvas, &Canvas::scrollPositionChanged, view, &View::updateScrollBars);
    // Crossed names: the vertical bar sets the row offset, the horizontal one the column.
    connect(view->m_verticalBar, &QScrollBar::valueChanged, canvas, &Canvas::setHorizontalPosition);
    connect(view->m_horizontalBar, &QScrollBar::valueChanged, canvas, &Canvas::setVerticalPosition);
    connect(view->m_toolPalette, &ToolPalette::actionActivated, view, &View::changeMode);
    connect(view->m_colourPalette, &ColourPalette::primaryIndexChanged, canvas, &Canvas::setInk);
    connect(view->m_colourPalette, &ColourPalette::secondaryIndexChanged, canvas,
            &Canvas::setPaper);
    // Picking runs the other way round: from the canvas through the page to the colour strip,
    // which then reports the new index as ink or paper.
    connect(canvas, &Canvas::foregroundPicked, view, &View::setForeIndex);
    connect(canvas, &Canvas::backgroundPicked, view, &View::setBackIndex);
}

void ViewBuilder::fitToolColumn()
{
    View* view = m_view;
    if (!view || !view->m_toolPalette || !view->m_colourPalette)
        return;
    ToolPalette* tools = view->m_toolPalette;
    ColourPalette* strip = view->m_colourPalette;
    // Two buttons and the gap between them; the strip keeps that width, so a wider palette
    // does not make its cells, and with them its height, grow.
    const int narrow = tools->sizeHint().width();
    const int gap = tools->layout() ? qMax(0, tools->layout()->spacing()) : 0;
    // The width one more button per row adds. With a hint of 60 and a gap of 4, a button takes 28
    // and the step is 32, so three buttons need 92.
    const int step = (narrow + gap) / 2;
    // A step of zero would never widen the palette, and the loop below might not end.
    if (step < 1)
        return;
    if (strip->maximumWidth() != narrow)
        strip->setMaximumWidth(narrow);
    const QRect area = view->contentsRect();
    // The height left for the tools: in an area 500 high with a strip of 300, it is 500 - 300 - 5
    // = 195.
    const int room = area.height() - strip->heightForWidth(narrow) - columnSpacing;
    // The canvas keeps at least half of the page's width.
    const int widest = qMax(narrow, area.width() / 2);
    // Starts from two buttons every time, so the column narrows again when the page grows taller.
    int width = narrow;
    // Stops at the first width whose rows fit, or when a further step would pass the limit; in
    // that case the palette can still be taller than the room.
    while (tools->heightForWidth(width) > room && width + step <= widest)
        width += step;
    // Zero lifts an earlier minimum once two buttons per row are enough.
    const int minimum = width > narrow ? width : 0;
    if (tools->minimumWidth() != minimum)
        tools->setMinimumWidth(minimum);
}

} // namespace ImageEditor
