/*
 * Measures how long the tool palette takes to paint and checks how often its icons are rendered.
 * The palette shown in the first slot gets icons whose engine counts its paint calls in m_renders,
 * so later slots can tell cached pixmaps from fresh renderings. Qt Test runs the slots in the
 * order they are declared, and they share that palette, the counter and the application-wide
 * pixmap cache.
 */
#include "widgets/themediconengine.h"
#include "widgets/toolpalette.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QTest>

using Brimlark::ToolButton;
namespace Ui = Brimlark::Ui;

namespace {

// The same engine, counting how often it renders its document.
class CountingEngine : public ThemedIconEngine
{
public:
    // The counter is borrowed, not owned, and must outlive the engine and every clone of it.
    CountingEngine(const QString& path, int* renders)
        : ThemedIconEngine(path)
        , m_renders(renders)
    {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        ++*m_renders;
        ThemedIconEngine::paint(painter, rect, mode, state);
    }
    // The copy keeps the pointer, so renderings by a cloned engine go to the same counter.
    QIconEngine* clone() const override { return new CountingEngine(*this); }

private:
    int* m_renders;
};

// Every tool of the palette with its icon.
const QList<QPair<ToolButton, QString>> tools = {
    {Ui::Draw, ":/Paint"},          {Ui::Line, ":/Line"},
    {Ui::Rectangle, ":/Rectangle"}, {Ui::RectangleFill, ":/RectangleFill"},
    {Ui::Circle, ":/Circle"},       {Ui::Fill, ":/Fill"},
    {Ui::Erase, ":/Erase"},         {Ui::Pick, ":/Picker"},
    {Ui::Select, ":/Select"},       {Ui::Resize, ":/Resize"},
    {Ui::Grid, ":/Grid"},           {Ui::ZoomIn, ":/ZoomIn"},
    {Ui::ZoomOut, ":/ZoomOut"},     {Ui::MoveUp, ":/Arrow/N"},
    {Ui::MoveDown, ":/Arrow/S"},    {Ui::MoveLeft, ":/Arrow/W"},
    {Ui::MoveRight, ":/Arrow/E"},   {Ui::Cut, ":/Cut"},
    {Ui::Copy, ":/Copy"},           {Ui::Paste, ":/Paste"},
    {Ui::Crop, ":/Crop"},           {Ui::Open, ":/OpenIcon"},
    {Ui::Save, ":/SaveIcon"},       {Ui::RotateCW, ":/RotateCW"},
    {Ui::RotateCCW, ":/RotateCCW"}, {Ui::Flip, ":/Flip"},
    {Ui::Mirror, ":/Mirror"},       {Ui::PaintPalette, ":/Palette"}};

} // namespace

class BenchToolPalette : public QObject
{
    Q_OBJECT

private slots:
    // A shown palette of all 28 tools whose icons count their renderings.
    void initTestCase()
    {
        m_palette = new ToolPalette(8, &m_owner);
        QList<ToolButton> ids;
        for (const auto& tool : tools) {
            ids << tool.first;
        }
        m_palette->addButtons(ids);
        for (const auto& tool : tools) {
            // The buttons must have been added before their actions can be looked up here.
            m_palette->action(tool.first)
                ->setIcon(QIcon(new CountingEngine(tool.second, &m_renders)));
        }
        m_owner.resize(m_palette->sizeHint());
        m_owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_owner));
    }

    // With an empty pixmap cache every icon is rendered once.
    void firstPaint()
    {
        // Showing the window may already have filled the cache, so both cache and counter are
        // reset before timing.
        QPixmapCache::clear();
        m_renders = 0;
        QElapsedTimer timer;
        timer.start();
        // Unlike update(), repaint() paints before it returns, so the timer covers the whole
        // painting.
        m_owner.repaint();
        qInfo("first paint: %.2f ms, %d SVG renders", timer.nsecsElapsed() / 1e6, m_renders);
        // One rendering per entry of tools; a tool added there changes this number.
        QCOMPARE(m_renders, 28);
    }

    // A new palette with its own icons, which read their documents on this first paint too.
    void coldFirstPaint()
    {
        QList<ToolButton> ids;
        for (const auto& tool : tools) {
            ids << tool.first;
        }
        QElapsedTimer timer;
        timer.start();
        ToolPalette palette(8, nullptr);
        palette.addButtons(ids);
        palette.resize(palette.sizeHint());
        const qint64 built = timer.nsecsElapsed();
        // Equal icons may have been cached by the earlier palette, so the cache is emptied between
        // building and painting.
        QPixmapCache::clear();
        timer.restart();
        const QPixmap picture = palette.grab();
        qInfo("built in %.2f ms, first paint with reading the icons: %.2f ms", built / 1e6,
              timer.nsecsElapsed() / 1e6);
        QVERIFY(!picture.isNull());
    }

    // Repaints take every icon from the cache: no SVG is rendered.
    void thousandRepaints()
    {
        // Comparing with the earlier count works however often QBENCHMARK repeats its block. It
        // holds only if the pixmaps are cached when the loop starts.
        const int before = m_renders;
        QBENCHMARK
        {
            for (int i = 0; i < 1000; ++i) {
                m_owner.repaint();
            }
        }
        QCOMPARE(m_renders, before);
    }

private:
    QWidget m_owner;
    ToolPalette* m_palette = nullptr;
    int m_renders = 0;
};

// Supplies main; the moc file is included below because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(BenchToolPalette)
#include "bench_toolpalette.moc"
