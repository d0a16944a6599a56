#pragma once

#include "editors/pixel/canvasedittarget.h"
#include "editors/pixel/scrollcanvas.h"
#include "editors/pixel/spritelist.h"
#include "model/pixeleditcommand.h"
#include "model/spritebank.h"
#include "widgets/colourpalette.h"
#include "widgets/dockwidget.h"
#include "widgets/numberrange.h"
#include "widgets/toolpalette.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <functional>

class Canvas;
class Palette;
class QUndoStack;

// The dock in which one 16 x 16 sprite of a bank is drawn, above the colour strip and the
// bank's sprite list. Pixels go into the bank at once; each finished pixel edit becomes a
// PixelEditCommand on the bank's stack, and structural edits are bracketed by the bank's
// structure signals so that the edit recorder makes each one undo step. Sprite numbers are
// 1-based in the stepper and 0-based in the list.
class SpriteWindow : public DockWidget, public CanvasEditTarget
{
    Q_OBJECT

public:
    explicit SpriteWindow(QWidget* parent);
    ~SpriteWindow() override;

    void setUndoStackProvider(std::function<QUndoStack*(const QUuid&)> provider);
    QPointer<SpriteBank> sprites() const { return m_bank; }

    // The sprite shown, 0-based.
    int currentIndex() const { return m_spriteNumber.value() - 1; }
    Canvas* canvas() const;
    ToolPalette* tools() { return &m_tools; }
    ColourPalette* colours() { return &m_colours; }
    NumberRange* spriteNumber() { return &m_spriteNumber; }
    SpriteEditor::SpriteList* spriteList() { return &m_spriteList; }

    bool event(QEvent* event) override;

public slots:
    void setSprites(QPointer<SpriteBank> sprites);
    void setSpritePalette(Palette* palette);

private slots:
    void updateSpriteImage();
    void changeSprite(int index);
    void refresh();

protected:
    // The Edit menu acts on the sprite canvas.
    Canvas* editCanvas() const override { return canvas(); }

private:
    void pushEdit(const QString& text, const QImage& before, const QImage& after,
                  PixelEditCommand::Kind kind);
    void loadSprite(int index);
    void bankImageChanged(int index);
    // Runs one bank operation between the structure signals, then refreshes.
    void structuralEdit(const QString& text, const std::function<void(SpriteBank*)>& operation);
    void connectList();

    std::function<QUndoStack*(const QUuid&)> m_undoStackProvider;
    QPointer<SpriteBank> m_bank;
    ToolPalette m_tools;
    ScrollCanvas m_canvasFrame;
    ColourPalette m_colours;
    NumberRange m_spriteNumber;
    SpriteEditor::SpriteList m_spriteList;
    QPointer<QScrollArea> m_listFrame;
    // Set while the canvas writes into the bank, so the bank's echo is not loaded back.
    bool m_writing = false;
};
