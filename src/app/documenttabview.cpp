/*
 * Keeps open documents as tabs, one page widget each, and reports which one became current. The
 * open functions build and fill a page and tag it through addDocument; the change of the current
 * tab then runs currentIndexChanged, which turns the tags into a signal. Closing goes through
 * closePage, which deletes document pages but keeps the scratch editor for later use.
 */
#include "app/documenttabview.h"

#include "editors/map/blockeditorview.h"
#include "editors/map/view.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/spritebankview.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/spritebank.h"

#include <QTabBar>

namespace {

const char* const idProperty = "document_id";
const char* const typeProperty = "document_type";

} // namespace

DocumentTabView::DocumentTabView(QWidget* parent)
    : QTabWidget(parent)
    , m_scratch(new ImageEditor::View(this))
{
    // The scratch editor gets a kind but no id, so documentId gives the null id for it.
    m_scratch->setProperty(typeProperty, int(ScratchDocument));
    m_scratch->hide();
    setTabsClosable(true);
    setDocumentMode(true);
    setElideMode(Qt::ElideMiddle);
    setTabBarAutoHide(false);
    setUsesScrollButtons(true);
    tabBar()->setExpanding(true);
    setMovable(true);

    connect(this, &QTabWidget::tabCloseRequested, this, &DocumentTabView::closeTab);
    connect(this, &QTabWidget::currentChanged, this, &DocumentTabView::currentIndexChanged);
}

DocumentTabView::~DocumentTabView()
{
    closeAll();
}

QUuid DocumentTabView::documentId(const QWidget* page)
{
    return page ? QUuid(page->property(idProperty).toString()) : QUuid();
}

void DocumentTabView::addDocument(QWidget* page, const QUuid& id, DocumentType type,
                                  const QString& title)
{
    // The tags come before addTab because the first page added to an empty tab widget becomes
    // current inside addTab; untagged, it would leave currentIndexChanged without a signal.
    page->setProperty(idProperty, QVariant::fromValue(id));
    page->setProperty(typeProperty, int(type));
    setCurrentIndex(addTab(page, title));
}

QPointer<MapEditor::View> DocumentTabView::openMap(QPointer<Map> map)
{
    if (!map) {
        return nullptr;
    }
    auto* page = new MapEditor::View(this);
    page->setMap(map);
    addDocument(page, map->id(), MapDocument, map->name());
    return page;
}

QPointer<ImageEditor::View> DocumentTabView::openImage(QPointer<Image> image)
{
    if (!image) {
        return nullptr;
    }
    auto* page = new ImageEditor::View(this);
    page->setPalette(image->palette());
    page->setImage(image->image());
    // Connected after the first setImage, so filling the page does not write back into the image.
    // The connection ends when either side is deleted.
    connect(page, &ImageEditor::View::imageChanged, image, &Image::setImage);
    addDocument(page, image->id(), ImageDocument, image->name());
    return page;
}

ImageEditor::View* DocumentTabView::scratchEditor() const
{
    return m_scratch;
}

QPointer<SpriteEditor::View> DocumentTabView::openSprites(QPointer<SpriteBank> bank)
{
    if (!bank) {
        return nullptr;
    }
    auto* page = new SpriteEditor::View(bank, this);
    addDocument(page, bank->id(), SpriteDocument, bank->name());
    return page;
}

QPointer<BlockEditor::View> DocumentTabView::openBlocks(QPointer<MapObjects> blocks)
{
    if (!blocks) {
        return nullptr;
    }
    auto* page = new BlockEditor::View(blocks, this);
    addDocument(page, blocks->id(), BlockDocument, blocks->name());
    return page;
}

int DocumentTabView::indexOfDocument(const QUuid& id) const
{
    for (int i = 0; i < count(); ++i) {
        if (documentId(widget(i)) == id) {
            return i;
        }
    }
    return -1;
}

void DocumentTabView::closePage(int index)
{
    QWidget* page = widget(index);
    // An index of -1, as indexOfDocument gives for an unknown id, has no widget and ends here.
    if (!page) {
        return;
    }
    if (page == m_scratch) {
        removeTab(index);
        m_scratch->hide();
        emit scratchEditorClosed();
    } else {
        // Deleting the page also takes its tab out, so count() drops by one, which the loop in
        // closeAll relies on.
        delete page;
    }
}

void DocumentTabView::closeTab(int index)
{
    closePage(index);
}

void DocumentTabView::closeDocument(const QUuid& id)
{
    // The null id would match the scratch editor's tab.
    if (id.isNull()) {
        return;
    }
    closePage(indexOfDocument(id));
}

void DocumentTabView::closeAll()
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // With tabs A, B, C and A current, deleting A makes B current, then C; the flag keeps
    // currentIndexChanged quiet about both.
    m_closingAll = true;
    while (count() > 0) {
        closePage(0);
    }
    m_closingAll = false;
    setUpdatesEnabled(updates);
}

QStringList DocumentTabView::openDocumentIds() const
{
    QStringList ids;
    for (int i = 0; i < count(); ++i) {
        const QWidget* page = widget(i);
        // A null id's toString() gives a braced string of zeros, so the scratch editor's entry is
        // made explicitly.
        ids << (page == m_scratch ? QString() : documentId(page).toString());
    }
    return ids;
}

QList<QPointer<MapEditor::View>> DocumentTabView::mapViews() const
{
    QList<QPointer<MapEditor::View>> pages;
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        bool ok = false;
        // A page without the tag reads as 0, which equals MapDocument; only ok tells the two
        // apart.
        if (page->property(typeProperty).toInt(&ok) == MapDocument && ok) {
            if (auto* view = qobject_cast<MapEditor::View*>(page)) {
                pages << view;
            }
        }
    }
    return pages;
}

void DocumentTabView::setScratchEditorVisible(bool visible)
{
    if (!m_scratch) {
        return;
    }
    const int index = indexOf(m_scratch);
    // Nothing happens when the wanted state is already there: a second call with true does not
    // bring the tab to the front.
    if (visible && index < 0) {
        setCurrentIndex(addTab(m_scratch, QStringLiteral("Scratch Image Editor")));
    } else if (!visible && index >= 0) {
        removeTab(index);
        m_scratch->hide();
    }
}

void DocumentTabView::currentIndexChanged(int index)
{
    const QWidget* page = widget(index);
    // When the last tab goes, the index is -1 and there is no page to announce.
    if (!page || m_closingAll) {
        return;
    }
    bool ok = false;
    const int type = page->property(typeProperty).toInt(&ok);
    if (!ok) {
        return;
    }
    const QUuid id = documentId(page);
    switch (type) {
    case MapDocument:
        emit MapEditorActivated(id);
        break;
    case ScratchDocument:
        emit ScratchEditorActivated();
        break;
    case ImageDocument:
        emit ImageEditorActivated(id);
        break;
    case SpriteDocument:
        emit SpriteEditorActivated(id);
        break;
    case BlockDocument:
        emit BlockEditorActivated(id);
        break;
    default:
        break;
    }
}
