/*
 * Keeps one sprite of a bank on a canvas and carries changes both ways between them. Canvas
 * changes reach the bank through updateSpriteImage(), and changes made elsewhere come back through
 * bankImageChanged(); a flag and a pixel comparison stop the two from answering each other. Pixel
 * edits become undo commands in pushEdit(), while requests from the sprite list are run as
 * bracketed bank changes by structuralEdit(). The number box counts from 1 and the list from 0,
 * and changeSprite() keeps them in step. setSprites() must supply a bank before any of this takes
 * effect.
 */
#include "editors/pixel/spritewindow.h"

#include "editors/pixel/canvas.h"
#include "editors/pixel/layer2image.h"
#include "model/palette.h"

#include <QKeyEvent>
#include <QUndoStack>
#include <QVBoxLayout>

namespace Ui = Brimlark::Ui;

SpriteWindow::SpriteWindow(QWidget* parent)
    : DockWidget(parent)
    , m_tools(8, this)
    , m_canvasFrame(QSize(16, 16), this)
    , m_colours(Qt::Horizontal, this)
    , m_spriteNumber(this)
    , m_spriteList(this)
    , m_listFrame(new QScrollArea(this))
{
    m_colours.setFourBit(false);
    // These match the ink and paper given to the canvas below. They are set on both sides by hand,
    // because the connections made later carry only later changes.
    m_colours.setPrimaryColour(1);
    m_colours.setSecondaryColour(0);
    // A provisional range; setSprites() replaces it with the bank's sprite count.
    m_spriteNumber.setRange(1, 64);
    m_spriteNumber.setValue(1);

    setObjectName(QStringLiteral("SpriteEditor"));
    setMessage(tr("No sprites selected"));
    setWindowTitle(tr("Sprite Editor"));
    setActive(false);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    m_listFrame->setWidget(&m_spriteList);
    m_listFrame->setWidgetResizable(true);
    m_listFrame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* content = new QWidget;
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setAlignment(Qt::AlignTop);
    box->addWidget(&m_tools);
    box->addWidget(&m_canvasFrame, 0, Qt::AlignTop);
    box->addWidget(&m_spriteNumber);
    box->addWidget(&m_colours, 0, Qt::AlignTop);
    box->addWidget(m_listFrame);
    setContent(content);

    m_tools.addButtons({Ui::Draw, Ui::Pick, Ui::Select, Ui::RotateCW, Ui::RotateCCW, Ui::Flip,
                        Ui::Mirror, Ui::Fill, Ui::Grid, Ui::ZoomIn, Ui::ZoomOut, Ui::MoveLeft,
                        Ui::MoveUp, Ui::MoveDown, Ui::MoveRight, Ui::Cut, Ui::Copy, Ui::Paste});
    // The checkerboard starts off, as the canvas does.
    m_tools.setChecked(Ui::Grid, false);

    Canvas* canvas = this->canvas();
    if (canvas) {
        canvas->setGridLinesVisible(true);
        canvas->setInk(1);
        canvas->setPaper(0);
        connect(&m_tools, &ToolPalette::actionActivated, canvas, &Canvas::setMode);
        connect(&m_colours, &ColourPalette::primaryIndexChanged, canvas, &Canvas::setInk);
        connect(&m_colours, &ColourPalette::secondaryIndexChanged, canvas, &Canvas::setPaper);
        connect(canvas, &Canvas::imageChanged, this, &SpriteWindow::updateSpriteImage);
        connect(canvas, &Canvas::edited, this, &SpriteWindow::pushEdit);
        // Colours run both ways: a choice in the colour palette sets the canvas ink or paper, and
        // a colour picked on the canvas is selected in the palette.
        connect(canvas, &Canvas::foregroundPicked, &m_colours, &ColourPalette::setPrimaryColour);
        connect(canvas, &Canvas::backgroundPicked, &m_colours, &ColourPalette::setSecondaryColour);
        // Canvas, colours, number box and list hand their keyboard focus to the dock, so that
        // event() sees the keys meant for the canvas.
        canvas->setFocusProxy(this);
    }
    connect(&m_spriteNumber, &NumberRange::currentValueChanged, this, &SpriteWindow::changeSprite);

    m_colours.setFocusProxy(this);
    m_spriteNumber.setFocusProxy(this);
    m_spriteList.setFocusProxy(this);
    setFocusPolicy(Qt::ClickFocus);
}

SpriteWindow::~SpriteWindow()
{
    // The members go before the base deletes its children: cut the signals that would reach
    // a half-destroyed dock.
    if (Canvas* canvas = this->canvas())
        disconnect(canvas, nullptr, this, nullptr);
    disconnect(&m_spriteNumber, nullptr, this, nullptr);
    disconnect(&m_spriteList, nullptr, this, nullptr);
}

Canvas* SpriteWindow::canvas() const
{
    return m_canvasFrame.canvas();
}

// The provider maps a bank's id to its undo stack. Without a provider, or when it returns null,
// pushEdit() records nothing and the edit itself stands.
void SpriteWindow::setUndoStackProvider(std::function<QUndoStack*(const QUuid&)> provider)
{
    m_undoStackProvider = std::move(provider);
}

void SpriteWindow::setSprites(QPointer<SpriteBank> sprites)
{
    // connectList() connects the list anew for each bank. Without this cut, the second bank set
    // would have every request handled twice, and one click on the add cell would add two sprites.
    disconnect(&m_spriteList, nullptr, this, nullptr);
    if (m_bank)
        disconnect(m_bank, nullptr, this, nullptr);
    m_bank = sprites;
    if (!m_bank) {
        m_spriteList.setSpriteBank(nullptr);
        setActive(false);
        setWindowTitle(tr("Sprite Editor"));
        return;
    }
    connect(m_bank, &SpriteBank::restored, this, &SpriteWindow::refresh);
    // Sprites added or removed elsewhere (import, undo) change the range.
    connect(m_bank, &SpriteBank::countChanged, this, &SpriteWindow::refresh);
    connect(m_bank, &SpriteBank::imageChanged, this, &SpriteWindow::bankImageChanged);

    // The value goes to 1 before the range changes, as 1 fits the old range and the new one.
    // Coming from sprite 40 to a bank of 10, the range never has to deal with a 40.
    m_spriteNumber.setValue(1);
    m_spriteNumber.setRange(1, m_bank->count());
    m_spriteList.setSpriteBank(m_bank);
    // The list sizes itself only when the count changes, so its first height for this bank is set
    // here.
    m_spriteList.resize(m_spriteList.width(), m_spriteList.heightForWidth(m_spriteList.width()));
    if (Canvas* canvas = this->canvas()) {
        canvas->setPalette(m_bank->palette());
        loadSprite(0);
    }
    m_colours.setPalette(m_bank->palette());
    m_colours.setFourBit(m_bank->depth() == Brimlark::FourBit);
    setActive(true);
    setWindowTitle(tr("Sprites: %1").arg(m_bank->name()));
    connectList();
}

void SpriteWindow::connectList()
{
    using SpriteEditor::SpriteList;
    connect(&m_spriteList, &SpriteList::addSprite, this, [this] {
        structuralEdit(tr("Add Sprite"), [](SpriteBank* bank) { bank->addSprite(true); });
    });
    connect(&m_spriteList, &SpriteList::deleteRequested, this, [this](int index) {
        structuralEdit(tr("Delete Sprite"),
                       [index](SpriteBank* bank) { bank->deleteSprite(index); });
    });
    connect(&m_spriteList, &SpriteList::clearRequested, this, [this](int index) {
        structuralEdit(tr("Clear Sprite"), [index](SpriteBank* bank) { bank->clearSprite(index); });
    });
    connect(&m_spriteList, &SpriteList::copySprite, this, [this](int source, int dest) {
        // A sprite dropped on its own cell changes nothing: no empty step.
        if (source != dest) {
            structuralEdit(tr("Copy Sprite"),
                           [=](SpriteBank* bank) { bank->copySprite(source, dest); });
        }
    });
    connect(&m_spriteList, &SpriteList::moveSprite, this, [this](int source, int dest) {
        if (source != dest) {
            structuralEdit(tr("Move Sprite"),
                           [=](SpriteBank* bank) { bank->moveSprite(source, dest); });
        }
    });
    // Selecting changes no sprite, so it bypasses structuralEdit() and leaves no undo step.
    connect(&m_spriteList, &SpriteList::indexChanged, this, &SpriteWindow::changeSprite);
}

// Runs one bank operation between the begin and end calls that make it a single undo step named by
// text. The operation runs at once, so the lambdas passed in need not outlive the call.
void SpriteWindow::structuralEdit(const QString& text,
                                  const std::function<void(SpriteBank*)>& operation)
{
    if (!m_bank)
        return;
    m_bank->beginStructureChange();
    operation(m_bank);
    // m_bank clears itself if the bank is destroyed, so it is tested again after the operation
    // before the change is closed.
    if (m_bank)
        m_bank->endStructureChange(text);
    refresh();
}

void SpriteWindow::setSpritePalette(Palette* palette)
{
    if (!m_bank)
        return;
    // Bank, colour palette and canvas each take the palette separately, so all of them must be
    // told, or the canvas would show colours other than those offered for drawing.
    m_bank->setPalette(palette);
    m_colours.setPalette(palette);
    if (Canvas* canvas = this->canvas())
        canvas->setPalette(palette);
    m_canvasFrame.update();
}

// The index is 0-based and not checked here; changeSprite() checks it before calling.
void SpriteWindow::loadSprite(int index)
{
    Canvas* canvas = this->canvas();
    if (!m_bank || !canvas)
        return;
    canvas->setImage(m_bank->spriteImage(index, false, false, false));
}

void SpriteWindow::refresh()
{
    m_spriteList.update();
    if (!m_bank)
        return;
    // The range is set before currentIndex() is read, so if the new range moves the number, the
    // list and the canvas get the moved one.
    m_spriteNumber.setRange(1, m_bank->count());
    m_spriteList.setCurrentIndex(currentIndex());
    loadSprite(currentIndex());
}

void SpriteWindow::changeSprite(int index)
{
    if (!m_bank)
        return;
    // The sender tells which base the index has: 4 from the list is the fifth sprite and sets the
    // number to 5, while 5 from the number box selects list index 4. A direct call has no sender
    // and is read as a 1-based number.
    if (sender() == &m_spriteList) {
        if (index < 0 || index >= m_bank->count())
            return;
        // The number moves before the canvas is loaded, because updateSpriteImage() stores
        // whatever the canvas holds under currentIndex().
        m_spriteNumber.setValue(index + 1);
        loadSprite(index);
    } else {
        if (index < 1 || index > m_bank->count())
            return;
        m_spriteList.setCurrentIndex(index - 1);
        loadSprite(index - 1);
    }
    refresh();
}

void SpriteWindow::bankImageChanged(int index)
{
    // Another writer (paste, import, copy onto it) changed the sprite on the canvas: show it,
    // or the next stroke would write the stale pixels back.
    Canvas* canvas = this->canvas();
    // While m_writing is set the change comes from this dock's own canvas, which already shows it.
    if (m_writing || !m_bank || !canvas || index != currentIndex())
        return;
    const QImage sprite = m_bank->spriteImage(index, false, false, false);
    if (!Layer2Image::sameIndices(sprite, canvas->image()))
        canvas->setImage(sprite);
}

void SpriteWindow::updateSpriteImage()
{
    Canvas* canvas = this->canvas();
    if (!m_bank || !canvas)
        return;
    const int index = currentIndex();
    const QImage image = canvas->image();
    // Merely showing a sprite leaves canvas and bank equal, so nothing is written and selecting a
    // sprite does not count as a change.
    if (!Layer2Image::sameIndices(image, m_bank->spriteImage(index, false, false, false))) {
        m_writing = true;
        m_bank->setImage(index, image);
        m_writing = false;
    }
    m_spriteList.update();
}

void SpriteWindow::pushEdit(const QString& text, const QImage& before, const QImage& after,
                            PixelEditCommand::Kind kind)
{
    if (!m_bank || !m_undoStackProvider)
        return;
    QUndoStack* stack = m_undoStackProvider(m_bank->id());
    if (!stack)
        return;
    const int index = currentIndex();
    // The key joins bank id and sprite index, so commands for different sprites carry different
    // keys.
    const QVariant key(QStringLiteral("%1:%2").arg(m_bank->id().toString()).arg(index));
    // The command stays on the undo stack and may outlive the bank or the dock, so both are held
    // by pointers that turn null. The index is copied, as another sprite may be selected by the
    // time of an undo.
    QPointer<SpriteBank> bank = m_bank;
    QPointer<SpriteWindow> dock = this;
    auto apply = [bank, index, dock](const QImage& image) {
        if (!bank)
            return;
        Canvas* canvas = dock ? dock->canvas() : nullptr;
        // The sprite on show is restored through the canvas, and updateSpriteImage() takes it from
        // there to the bank. Others go straight to the bank: after a stroke on index 3 and a
        // switch to 7, undo writes index 3 and leaves the canvas alone.
        if (canvas && dock->m_bank == bank && dock->currentIndex() == index)
            canvas->setImage(image);
        else
            bank->setImage(index, image);
    };
    stack->push(new PixelEditCommand(text, before, after, apply, key, kind));
}

bool SpriteWindow::event(QEvent* event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it keeps a key
    // the canvas scrolls with from also triggering a shortcut; keys the canvas does not use take
    // the normal path.
    if (isActive() && event->type() == QEvent::ShortcutOverride) {
        Canvas* canvas = this->canvas();
        if (canvas && canvas->scrollByKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QDockWidget::event(event);
}
