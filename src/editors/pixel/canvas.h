#pragma once

#include "model/pixeleditcommand.h"
#include "widgets/ui.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CanvasClipboard;
class CanvasTool;
class Layer2Image;
class Palette;
class QMenu;
class QRubberBand;

// Shows one indexed image magnified and edits it with the canvas tools. The canvas never
// touches an undo stack: every finished change is reported through `edited`, and the owner
// turns it into an undo step.
//
// Coordinates: "widget positions" are in widget pixels, "pixels" are image pixels. One image
// pixel covers zoom × cellHeight() widget pixels.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QSize imageSize, QWidget* parent = nullptr);
    ~Canvas() override;

    // The palette whose colours are shown; hides QWidget::palette() on purpose, which the
    // paint pass still uses for the background.
    QPointer<Palette> palette() const { return m_palette; }
    void setPalette(QPointer<Palette> palette);

    const QImage& image() const;
    Layer2Image* layer2Image() const { return m_image; }

    int zoomLevel() const { return m_zoom; }
    int cellHeight() const { return m_doubleHeight ? m_zoom * 2 : m_zoom; }
    bool doubleHeight() const { return m_doubleHeight; }
    void setDoubleHeight(bool doubleHeight);
    Brimlark::Ui::ImageType imageType() const { return m_imageType; }
    void setImageType(Brimlark::Ui::ImageType type);
    Brimlark::ToolButton mode() const { return m_mode; }
    bool checkersVisible() const { return m_checkersVisible; }
    bool gridLinesVisible() const { return m_gridLinesVisible; }

    int checkerAlpha() const { return m_checkerAlpha; }
    QColor checkerColour(int i) const { return m_checkerColours.at(i & 1); }
    int ink() const { return m_ink; }
    int paper() const { return m_paper; }
    QPoint scrollPosition() const { return m_scroll; }
    QPoint hoverPixel() const { return m_hover; }
    QPoint pressPixel() const { return m_pressPixel; }
    QPoint currentPixel() const { return m_currentPixel; }
    QRect displayRect() const { return m_displayRect; }
    Qt::MouseButtons buttons() const { return m_buttons; }

    // The image pixel under a widget position (may lie outside the image).
    QPoint pixelAt(const QPointF& position) const;
    // The widget area an image pixel is drawn in.
    QRect pixelRect(QPoint pixel) const;

    // Moves the view by d pixels, clamped to the image; positive d moves toward the top-left.
    void scrollBy(QPoint d);
    // Plain arrow keys scroll by one pixel. Never consumes the event: always false.
    bool scrollByKey(QKeyEvent* event);

    QSize sizeHint() const override;

    // Tool and command buttons of the owner's tool palette.
    void setMode(Brimlark::ToolButton button, bool checked);
    void selectTool(Brimlark::ToolButton id);

    // Edit bracket: everything between beginEdit and endEdit becomes one `edited` report,
    // emitted only when some pixel index changed.
    void beginEdit();
    void endEdit(const QString& text, PixelEditCommand::Kind kind);
    void applyEdit(const QString& text, PixelEditCommand::Kind kind,
                   const std::function<void()>& change);

    // Selection, in widget positions; the selected pixels are read back from the band.
    void setSelection(QPoint anchor, QPoint position);
    void startSelection(QPoint position);
    void dragSelection(QPoint position);
    void endSelection();
    QRect selectedRect() const;
    QImage selectedImage() const;
    bool hasSelection() const;
    void openContextMenu(QPoint globalPosition);

    // Used by the shape tools: no preview shows until the next press.
    void resetPoints();
    void pickInk(int index);
    void pickPaper(int index);
    // The image the paste tool places, null while the clipboard holds nothing.
    QImage clipboardImage() const;
    void pasteAtCursor();

signals:
    void scrollValuesChanged(int horizontal, int vertical);
    void scrollPositionChanged(QPoint pos);
    void imageChanged();
    void edited(QString text, QImage before, QImage after, PixelEditCommand::Kind kind);
    void foregroundPicked(int index);
    void backgroundPicked(int index);

public slots:
    // Crossed on purpose: driven by a vertical bar, this sets the row offset.
    void setHorizontalPosition(int value);
    // Driven by a horizontal bar, this sets the column offset.
    void setVerticalPosition(int value);
    void selectAll();
    void selectNone();
    void cut();
    void copy();
    void paste();
    void setPasteMode(QUuid paletteId);
    void setZoomLevel(int level);
    void setGridLinesVisible(bool visible);
    void setInk(int index);
    void setPaper(int index);
    void setImage(QImage image);
    void paletteChanged(int first, int last, QColor colour);
    void remap(int offset);

private slots:
    void updatePalette(int index, QColor colour, bool priority);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CanvasPainter;

    void buildContextMenu();
    void createTools();
    void updateLayout();
    void reloadColourTable();
    void hideSelection();
    void eraseSelected();
    void fillSelected();
    void clipboardCopied(bool cut);
    bool acceptsIndex(int index) const;

    QPointer<Palette> m_palette;
    Layer2Image* m_image = nullptr;
    QMenu* m_contextMenu = nullptr;
    bool m_checkersVisible = false;
    bool m_gridLinesVisible = false;
    int m_checkerAlpha = 80;
    int m_zoom = 16;
    bool m_doubleHeight = false;
    int m_ink = 1;
    int m_paper = 0;
    Brimlark::Ui::ImageType m_imageType = Brimlark::Ui::Full256;
    Brimlark::ToolButton m_mode = Brimlark::Ui::Draw;
    QPoint m_scroll{0, 0};
    QPoint m_hover{0, 0};
    QPoint m_anchor{0, 0};
    QRect m_displayRect;
    std::array<QColor, 2> m_checkerColours;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QRubberBand* m_selectionBand = nullptr;
    QPointer<CanvasClipboard> m_clipboard;
    QPoint m_pressPixel{0, 0};
    QPoint m_currentPixel{0, 0};
    QImage m_before;
    QHash<Brimlark::Ui::ToolButton, std::shared_ptr<CanvasTool>> m_tools;
    CanvasTool* m_currentTool = nullptr;
};
