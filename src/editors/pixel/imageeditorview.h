#pragma once

#include "editors/pixel/canvas.h"
#include "editors/pixel/canvasedittarget.h"
#include "editors/pixel/imageeditortoolbar.h"
#include "editors/pixel/imageeditorviewbuilder.h"
#include "widgets/colourpalette.h"
#include "widgets/messagedialog.h"
#include "widgets/toolpalette.h"

#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QUndoStack>
#include <QWidget>

class Palette;

namespace ImageEditor {

// The document page of one bitmap image (and of the scratch image): a canvas with scroll bars,
// its tools, an upright colour strip, and export and import through file dialogs. Every canvas
// edit becomes a pixel edit command on the stack the page is given.
class View : public QWidget, public CanvasEditTarget
{
    Q_OBJECT

public:
    // Pictures larger than this on a side are refused by the import.
    static constexpr int maximumImportSide = 4096;

    explicit View(QWidget* parent = nullptr);
    ~View() override;

    // Hides QWidget::setPalette on purpose.
    void setPalette(QPointer<Palette> palette);
    // Loads a picture; not an edit, so imageChanged is not emitted. A null one is ignored.
    void setImage(const QImage& image);
    void setUndoStack(QUndoStack* stack);
    QImage image() const;

    ToolBar* toolBar() const { return m_toolBar; }
    Canvas* canvas() const { return m_canvas; }
    QScrollBar* verticalBar() const { return m_verticalBar; }
    QScrollBar* horizontalBar() const { return m_horizontalBar; }
    ToolPalette* toolPalette() const { return m_toolPalette; }
    ColourPalette* colourPalette() const { return m_colourPalette; }
    QFileDialog* saveDialog() const { return m_saveDialog; }
    QFileDialog* openDialog() const { return m_openDialog; }
    QMenu* gridMenu() const { return m_gridMenu; }
    MessageDialog* messageDialog() const { return m_messageDialog; }

signals:
    // The whole picture, after every edit, import, undo and redo.
    void imageChanged(QImage image);

protected:
    Canvas* editCanvas() const override { return m_canvas; }
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void updateScrollAmounts(int horizontal, int vertical);
    void updateScrollBars(QPoint pos);
    void changeMode(Brimlark::Ui::ToolButton action, bool checked);
    void exportImage(QString name);
    void setForeIndex(int index);
    void setBackIndex(int index);
    void importImage(QString name);

private:
    friend class ViewBuilder;

    QFileDialog* createFileDialog(const QString& title, QFileDialog::AcceptMode mode);
    void pushEdit(const QString& text, const QImage& before, const QImage& after,
                  PixelEditCommand::Kind kind);
    void warn(const QString& header, const QString& text);

    QPointer<ToolBar> m_toolBar;
    QPointer<Canvas> m_canvas;
    QPointer<QScrollBar> m_verticalBar;
    QPointer<QScrollBar> m_horizontalBar;
    QPointer<ToolPalette> m_toolPalette;
    QPointer<ColourPalette> m_colourPalette;
    QPointer<ViewBuilder> m_builder;
    QPointer<QFileDialog> m_saveDialog;
    QPointer<QFileDialog> m_openDialog;
    QPointer<QMenu> m_gridMenu;
    QPointer<QUndoStack> m_undoStack;
    QPointer<MessageDialog> m_messageDialog;
    bool m_loading = false;
};

} // namespace ImageEditor
