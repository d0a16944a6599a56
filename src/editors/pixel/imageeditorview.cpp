/*
 * Ties the canvas to the undo stack, to image files and to the page's own imageChanged signal. A
 * canvas edit arrives in pushEdit() and becomes a command, whose callback puts a picture back
 * through the canvas; the canvas's change signal then leaves the page as a copy. Pictures loaded
 * through setImage() take the same way in, but m_loading keeps the signal from going out.
 */
#include "editors/pixel/imageeditorview.h"

#include "model/assetfile.h"
#include "model/palette.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QResizeEvent>

namespace ImageEditor {

View::View(QWidget* parent)
    : QWidget(parent)
    , m_builder(new ViewBuilder(this))
    , m_messageDialog(new MessageDialog(this))
{
    // The order matters: buildLayout() creates the widgets that the menu, the wiring and the
    // connections below use.
    m_builder->buildLayout();
    m_builder->buildGridMenu();
    m_builder->wireUp();

    connect(m_canvas, &Canvas::imageChanged, this, [this] {
        // A deep copy goes out, so receivers share no pixel data with the canvas.
        if (!m_loading && m_canvas)
            emit imageChanged(m_canvas->image().copy());
    });
    connect(m_canvas, &Canvas::edited, this, &View::pushEdit);

    m_saveDialog = createFileDialog(tr("Export Image"), QFileDialog::AcceptSave);
    connect(m_saveDialog, &QFileDialog::fileSelected, this, &View::exportImage);
    m_openDialog = createFileDialog(tr("Import Image"), QFileDialog::AcceptOpen);
    connect(m_openDialog, &QFileDialog::fileSelected, this, &View::importImage);
}

View::~View() = default;

QFileDialog* View::createFileDialog(const QString& title, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(this);
    dialog->setWindowTitle(title);
    dialog->setNameFilter(tr("Images (*.png *.xpm *.jpg *.bmp)"));
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog->setAcceptMode(mode);
    dialog->setDefaultSuffix(QStringLiteral(".png"));
    return dialog;
}

void View::setPalette(QPointer<Palette> palette)
{
    if (m_canvas)
        m_canvas->setPalette(palette);
    if (m_colourPalette)
        m_colourPalette->setPalette(palette);
}

void View::setImage(const QImage& image)
{
    // A null picture would leave nothing to draw on.
    if (!m_canvas || image.isNull())
        return;
    // The constructor's connection is a direct one, so an imageChanged sent during the call below
    // finds the flag set.
    m_loading = true;
    m_canvas->setImage(image);
    m_loading = false;
}

void View::setUndoStack(QUndoStack* stack)
{
    m_undoStack = stack;
}

QImage View::image() const
{
    return m_canvas ? m_canvas->image().copy() : QImage();
}

void View::pushEdit(const QString& text, const QImage& before, const QImage& after,
                    PixelEditCommand::Kind kind)
{
    // Without a stack no command is made, and the edit cannot be undone.
    if (!m_undoStack)
        return;
    // The stack is not owned by the page, so a command may outlive it; the weak pointer then turns
    // the callback into a no-op.
    const QPointer<View> page = this;
    auto apply = [page](const QImage& image) {
        // Through the canvas, whose imageChanged takes the project's image along.
        if (page && page->m_canvas)
            page->m_canvas->setImage(image);
    };
    // The page's address is the key: the same for all edits of this page, different for another
    // page open at the same time.
    const QVariant key = QVariant::fromValue(qulonglong(quintptr(this)));
    // push() takes ownership of the command and calls its redo() at once.
    m_undoStack->push(new PixelEditCommand(text, before, after, apply, key, kind));
}

void View::changeMode(Brimlark::Ui::ToolButton action, bool checked)
{
    // Open and Save belong to the page and only show a dialog; the file name arrives later through
    // fileSelected. The other tools go to the canvas.
    switch (action) {
    case Brimlark::Ui::Open:
        if (m_openDialog)
            m_openDialog->open();
        break;
    case Brimlark::Ui::Save:
        if (m_saveDialog)
            m_saveDialog->open();
        break;
    default:
        if (m_canvas)
            m_canvas->setMode(action, checked);
        break;
    }
}

void View::updateScrollAmounts(int horizontal, int vertical)
{
    if (m_verticalBar)
        m_verticalBar->setRange(0, vertical);
    if (m_horizontalBar)
        m_horizontalBar->setRange(0, horizontal);
}

void View::updateScrollBars(QPoint pos)
{
    // A bar emits valueChanged only when its value really changes, which ends the round trip from
    // canvas to bar and back.
    if (m_verticalBar)
        m_verticalBar->setValue(pos.y());
    if (m_horizontalBar)
        m_horizontalBar->setValue(pos.x());
}

bool View::event(QEvent* event)
{
    // This event comes before shortcuts are matched and can climb from a focused child, so the
    // canvas can scroll while another widget of the page has the focus.
    if (event->type() == QEvent::ShortcutOverride && m_canvas)
        m_canvas->scrollByKey(static_cast<QKeyEvent*>(event));
    return QWidget::event(event);
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_builder)
        m_builder->fitToolColumn();
}

void View::warn(const QString& header, const QString& text)
{
    if (!m_messageDialog)
        return;
    m_messageDialog->setWindowTitle(header);
    m_messageDialog->showMessage(header, text);
}

void View::exportImage(QString name)
{
    if (!m_canvas || name.isEmpty())
        return;
    // "picture" becomes "picture.png", while "picture.bmp" keeps its suffix.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".png");
    if (!AssetFile::writeImage(name, m_canvas->image()))
        warn(tr("Save Error"), tr("There was a problem exporting data"));
}

void View::importImage(QString name)
{
    if (!m_canvas || name.isEmpty())
        return;
    QImageReader reader(name);
    const QString file = QFileInfo(name).fileName();
    // The size comes from the header: an oversized picture is refused before it is decoded.
    const QSize size = reader.size();
    // A format that does not tell its size gives an invalid one here; the check after decoding
    // then applies the limit. A side of exactly 4096 pixels passes.
    if (size.isValid() && (size.width() > maximumImportSide || size.height() > maximumImportSide)) {
        warn(tr("Import Error"), tr("The image \"%1\" is larger than %2 pixels on a side.")
                                     .arg(file)
                                     .arg(maximumImportSide));
        return;
    }
    const QImage loaded = reader.read();
    if (loaded.isNull() || loaded.width() > maximumImportSide ||
        loaded.height() > maximumImportSide) {
        warn(tr("Import Error"), tr("The file \"%1\" could not be read as an image.").arg(file));
        return;
    }
    // Reduces the picture to at most 256 colours, with pixels that are indexes into its colour
    // table.
    const QImage indexed = loaded.convertToFormat(QImage::Format_Indexed8, Qt::AutoColor);
    // Goes straight to the canvas, not through View::setImage(), so m_loading stays false and the
    // project hears of the change.
    m_canvas->setImage(indexed);
    if (!m_colourPalette)
        return;
    const QList<QRgb> table = indexed.colorTable();
    // Table positions are kept because the pixels refer to them: a table of two entries sets
    // colours 0 and 1 and leaves the others as they were.
    for (int i = 0; i < table.size() && i < Palette::Size; ++i)
        m_colourPalette->setPaletteColour(i, QColor::fromRgba(table.at(i)), false);
}

void View::setForeIndex(int index)
{
    // A picked colour brings the Draw tool back; the strip's primaryIndexChanged is wired to the
    // canvas's ink.
    if (m_toolPalette)
        m_toolPalette->setState(Brimlark::Ui::Draw);
    if (m_colourPalette)
        m_colourPalette->setPrimaryColour(index);
}

void View::setBackIndex(int index)
{
    if (m_toolPalette)
        m_toolPalette->setState(Brimlark::Ui::Draw);
    if (m_colourPalette)
        m_colourPalette->setSecondaryColour(index);
}

} // namespace ImageEditor
