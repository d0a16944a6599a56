#pragma once

#include "editors/pixel/canvas.h"
#include "editors/pixel/canvasedittarget.h"
#include "editors/pixel/tilesheet.h"
#include "model/pixeleditcommand.h"
#include "widgets/colourselector.h"
#include "widgets/dockwidget.h"
#include "widgets/numberrange.h"
#include "widgets/paletteeditor.h"
#include "widgets/toolpalette.h"

#include <QImage>
#include <QPointer>
#include <QSpinBox>
#include <QUuid>

#include <functional>

class Palette;
class QUndoStack;
class TileSet;

// The "Tile Editor" dock: one tile of a tile set drawn at 32 screen pixels per pixel, in the
// 16 colours of its palette bank. Pixels are written into the tile set as they change, and
// every finished edit becomes an undo step on the tile set's stack. Tile numbers and palette
// offsets are shown 1-based; indices in code are 0-based.
class TileWindow : public DockWidget, public CanvasEditTarget
{
    Q_OBJECT

public:
    explicit TileWindow(QWidget* parent = nullptr);
    ~TileWindow() override;

    void setUndoStackProvider(std::function<QUndoStack*(const QUuid&)> provider);
    // Hides QWidget::setPalette on purpose. A null palette leaves the children's as they are.
    void setPalette(QPointer<Palette> palette);
    void setTileSet(QPointer<TileSet> tileSet);
    // Binds the palette to the tile set shown and draws with it; nothing without a tile set.
    void applyPalette(QPointer<Palette> palette);
    // The 1-based number of the tile shown.
    int currentTile() const;
    QPointer<TileSet> tileSet() const { return m_tileSet; }

    Canvas* canvas() const { return m_canvas; }
    TileSheet* sheet() const { return m_sheet; }
    ToolPalette* tools() const { return m_tools; }
    ColourSelector* colourSelector() const { return m_colourSelector; }
    PaletteEditor* paletteEditor() const { return m_paletteEditor; }
    NumberRange* tileNumber() const { return m_tileNumber; }
    QSpinBox* paletteOffsetBox() const { return m_paletteOffset; }

signals:
    void activeStateChanged(bool enabled);

public slots:
    // Writes the canvas image into the current tile.
    void imageChanged();
    // Shows the tile with this 1-based number; numbers outside 1 ... count are ignored.
    void setTileIndex(int index);
    // A 1-based offset (1-16) for the current tile.
    void paletteOffsetChanged(int offset);

protected:
    Canvas* editCanvas() const override { return m_canvas; }
    bool event(QEvent* event) override;

private slots:
    void foreColourChanged(int index);
    void backColourChanged(int index);
    void tileCountChanged(int index);

private:
    void buildLayout();
    void connectChildren();
    int currentIndex() const;
    bool hasTile(int index) const;
    void showTile(int number);
    // Writes the canvas into the current tile and announces it; unchanged pixels are skipped
    // unless forced.
    void writeBack(bool force);
    // Reloads the tile shown when someone else changed it, so the next stroke does not write
    // stale pixels over it.
    void followTile(int index);
    void pushEdit(const QString& text, const QImage& before, const QImage& after,
                  PixelEditCommand::Kind kind);
    void applyImage(int index, const QImage& image);

    std::function<QUndoStack*(const QUuid&)> m_provider;
    QPointer<TileSheet> m_sheet;
    QPointer<ToolPalette> m_tools;
    QPointer<Canvas> m_canvas;
    QPointer<PaletteEditor> m_paletteEditor;
    QPointer<NumberRange> m_tileNumber;
    QPointer<ColourSelector> m_colourSelector;
    QPointer<QSpinBox> m_paletteOffset;
    QPointer<TileSet> m_tileSet;
    QPointer<Palette> m_palette;
    // The tile's pixels and offset as the dock last read or wrote them.
    QImage m_synced;
    int m_syncedOffset = -1;
    bool m_writing = false;
};
