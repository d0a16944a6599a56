/*
 * Checks how a document tab view opens, finds, reorders and closes pages, and when it announces
 * which document is active. The TabView helper makes a document in its own project the first time
 * an id is opened and reuses it later, so tests can choose ids freely. Spies attaches a counter to
 * each activation signal; it counts only from its construction, so where it is built decides what
 * a test measures. Guarded page pointers show whether a page was deleted or merely taken out of
 * its tab.
 */
#include "app/documenttabview.h"
#include "editors/map/blockeditorview.h"
#include "editors/map/view.h"
#include "editors/pixel/imageeditorview.h"
#include "editors/pixel/spritebankview.h"
#include "model/image.h"
#include "model/map.h"
#include "model/mapobjects.h"
#include "model/project.h"
#include "model/spritebank.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace {

// Real pages of real documents; a document is made under the id it is first opened with.
class TabView : public DocumentTabView
{
public:
    // The base class is complete before the initialisers run, so its scratch editor can be asked
    // for there; the project is ready by the time the body adds the tile set that maps and block
    // lists need.
    TabView()
        : DocumentTabView(nullptr)
        , scratch(scratchEditor())
    {
        tiles = project.createTileSet("Tiles", QUuid(), 256)->id();
        resize(600, 400);
        show();
    }
    // The return type is whatever create() returns, such as a guarded pointer to a Map. The cast
    // back from QObject is unchecked, so an id must be used with one document type only within a
    // test.
    template <typename Make> decltype(std::declval<Make>()()) make(const QUuid& id, Make create)
    {
        using Pointer = decltype(create());
        using Asset = std::remove_pointer_t<decltype(create().data())>;
        if (QObject* known = documents.value(id)) {
            return Pointer(static_cast<Asset*>(known));
        }
        Pointer asset = create();
        // The id is replaced before the page opens, so the page and its signals carry the id the
        // test chose.
        asset->setId(id);
        documents.insert(id, asset);
        return asset;
    }
    QHash<QUuid, QObject*> documents;

public:
    // Turns the different page pointers into one type, so that every case of open() can return the
    // same.
    template <typename Page> static QPointer<QWidget> page(const QPointer<Page>& page)
    {
        return page.data();
    }
    // The lambdas run only for an id not seen before. Opening a known id again makes another page
    // for the same document, and the new title is ignored.
    QPointer<QWidget> open(const QUuid& id, DocumentType type, const QString& title)
    {
        switch (type) {
        case MapDocument:
            return page(openMap(make(id, [&] {
                return project.createMap(title, tiles, {40, 32});
            })));
        case ImageDocument:
            return page(openImage(make(id, [&] {
                return project.createImage(Brimlark::ImageMode::Layer2_256x192, title, {});
            })));
        case SpriteDocument:
            return page(openSprites(make(id, [&] {
                return project.createSpriteBank(Brimlark::Sprite::EightBit, title, {});
            })));
        case BlockDocument:
            return page(
                openBlocks(make(id, [&] { return project.createBlockList(title, tiles); })));
        default:
            return nullptr;
        }
    }
    // A member of the derived class is destroyed before the base, so pages still open when the
    // view is deleted lose their documents first.
    Project project;
    QUuid tiles;
    QPointer<QWidget> scratch;
};

struct Spies
{
    explicit Spies(DocumentTabView* view)
        : map(view, &DocumentTabView::MapEditorActivated)
        , scratch(view, &DocumentTabView::ScratchEditorActivated)
        , image(view, &DocumentTabView::ImageEditorActivated)
        , sprites(view, &DocumentTabView::SpriteEditorActivated)
        , blocks(view, &DocumentTabView::BlockEditorActivated)
    {}
    // Tests compare this with the count of a single spy to catch an extra announcement of the
    // wrong kind.
    int total() const
    {
        return map.count() + scratch.count() + image.count() + sprites.count() + blocks.count();
    }
    QSignalSpy map, scratch, image, sprites, blocks;
};

} // namespace

class TestDocumentTabView : public QObject
{
    Q_OBJECT

private slots:
    void settings()
    {
        TabView view;
        QVERIFY(view.tabsClosable());
        QVERIFY(view.documentMode());
        QVERIFY(view.isMovable());
        QVERIFY(!view.tabBarAutoHide());
        QCOMPARE(view.elideMode(), Qt::ElideMiddle);
        QVERIFY(view.tabBar()->expanding());
        // The editor exists from the start but stays hidden until it is given a tab.
        QVERIFY(view.scratch->isHidden());
    }

    void openingAnnouncesOnce()
    {
        TabView view;
        Spies spies(&view);
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        view.open(a, DocumentTabView::MapDocument, "A");
        QCOMPARE(spies.map.count(), 1);
        QCOMPARE(spies.map.at(0).at(0).toUuid(), a);
        view.open(b, DocumentTabView::MapDocument, "B");
        QCOMPARE(spies.map.count(), 2);
        QCOMPARE(spies.map.at(1).at(0).toUuid(), b);
        QCOMPARE(view.currentIndex(), 1);
        // Adding a page and making it current are two steps inside the view, yet each opening may
        // be announced only once.
        QCOMPARE(spies.total(), 2);
    }

    void announcesByKind_data()
    {
        QTest::addColumn<int>("type");
        // These are DocumentType values. 1 is left out because open() makes no page for it and the
        // array of spies below has a null entry there.
        for (int type : {0, 2, 3, 4}) {
            QTest::newRow(QByteArray::number(type).constData()) << type;
        }
    }

    void announcesByKind()
    {
        QFETCH(int, type);
        TabView view;
        Spies spies(&view);
        const QUuid id = QUuid::createUuid();
        view.open(id, DocumentTabView::DocumentType(type), "Doc");
        QSignalSpy* spy[] = {&spies.map, nullptr, &spies.image, &spies.sprites, &spies.blocks};
        QCOMPARE(spy[type]->count(), 1);
        QCOMPARE(spy[type]->first().first().toUuid(), id);
        QCOMPARE(spies.total(), 1);
    }

    void scratchTabKeepsTheEditor()
    {
        TabView view;
        Spies spies(&view);
        QSignalSpy closed(&view, &DocumentTabView::scratchEditorClosed);
        view.setScratchEditorVisible(true);
        QCOMPARE(view.count(), 1);
        QCOMPARE(view.tabText(0), QStringLiteral("Scratch Image Editor"));
        QCOMPARE(spies.scratch.count(), 1);
        // Asking for the editor while it is already shown must not add a second tab.
        view.setScratchEditorVisible(true);
        QCOMPARE(view.count(), 1);

        QImage picture(32, 24, QImage::Format_Indexed8);
        picture.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
        // The index 7 marks the picture, so the check after reopening shows that the editor kept
        // its content.
        picture.fill(7);
        view.scratchEditor()->setImage(picture);
        emit view.tabCloseRequested(0);
        QCOMPARE(view.count(), 0);
        QVERIFY(view.scratch);
        QCOMPARE(closed.count(), 1);
        view.setScratchEditorVisible(true);
        QCOMPARE(view.widget(0), view.scratch.data());
        QCOMPARE(view.scratchEditor()->image().pixelIndex(5, 5), 7);
        // Hiding the editor from code takes the tab away without scratchEditorClosed; the count
        // stays at the 1 that came from the close button. Repeating the call with no tab there
        // changes nothing.
        view.setScratchEditorVisible(false);
        QCOMPARE(view.count(), 0);
        QVERIFY(view.scratch);
        view.setScratchEditorVisible(false);
        QCOMPARE(closed.count(), 1);
    }

    void closeTabDeletesDocuments()
    {
        TabView view;
        QPointer<QWidget> page = view.open(QUuid::createUuid(), DocumentTabView::MapDocument, "A");
        emit view.tabCloseRequested(0);
        // The page is gone as soon as the signal returns, without an event loop, so no pointer to
        // it may be used after a close request.
        QVERIFY(!page);
        QCOMPARE(view.count(), 0);
    }

    void closeDocument()
    {
        TabView view;
        const QUuid a = QUuid::createUuid();
        QPointer<QWidget> first = view.open(a, DocumentTabView::MapDocument, "A");
        QPointer<QWidget> second = view.open(a, DocumentTabView::MapDocument, "A again");
        view.setScratchEditorVisible(true);

        view.closeDocument(QUuid::createUuid());
        QCOMPARE(view.count(), 3);
        view.closeDocument(QUuid());
        // The null id is ignored although the scratch tab is open. The three tabs are the two
        // pages of one map and the scratch editor.
        QCOMPARE(view.count(), 3);
        QVERIFY(view.scratch);
        // Closes only the first tab that carries the id, so the second page of the same map stays
        // open.
        view.closeDocument(a);
        QVERIFY(!first);
        QVERIFY(second);
        QCOMPARE(view.count(), 2);
    }

    void lookups()
    {
        TabView view;
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        view.open(a, DocumentTabView::MapDocument, "A");
        // The null id is found only while the scratch editor has a tab: -1 here, and 1 once it
        // sits behind the first map.
        QCOMPARE(view.indexOfDocument(QUuid()), -1);
        view.setScratchEditorVisible(true);
        view.open(b, DocumentTabView::SpriteDocument, "B");
        QCOMPARE(view.indexOfDocument(QUuid()), 1);
        QCOMPARE(view.indexOfDocument(b), 2);
        QCOMPARE(view.indexOfDocument(QUuid::createUuid()), -1);
        QCOMPARE(view.openDocumentIds(), (QStringList{a.toString(), QString(), b.toString()}));

        // Dragging a tab keeps its properties.
        view.tabBar()->moveTab(2, 0);
        QCOMPARE(view.openDocumentIds(), (QStringList{b.toString(), a.toString(), QString()}));
        QCOMPARE(view.indexOfDocument(a), 1);
    }

    void closingTheLastTabAnnouncesNothing()
    {
        TabView view;
        view.open(QUuid::createUuid(), DocumentTabView::MapDocument, "A");
        // Built after the page is opened, so that the announcement of the opening is not counted.
        Spies spies(&view);
        emit view.tabCloseRequested(0);
        QCOMPARE(spies.total(), 0);
    }

    void closeAllAnnouncesNothing()
    {
        TabView view;
        QPointer<QWidget> a = view.open(QUuid::createUuid(), DocumentTabView::MapDocument, "A");
        view.setScratchEditorVisible(true);
        QPointer<QWidget> b = view.open(QUuid::createUuid(), DocumentTabView::ImageDocument, "B");
        // With the first tab current, removing the tabs one by one would make each neighbour
        // current in turn. None of these passing changes may be announced.
        view.setCurrentIndex(0);
        Spies spies(&view);
        QSignalSpy closed(&view, &DocumentTabView::scratchEditorClosed);
        view.closeAll();
        QCOMPARE(spies.total(), 0);
        QCOMPARE(view.count(), 0);
        QVERIFY(!a);
        QVERIFY(!b);
        QVERIFY(view.scratch);
        // Listeners still have to learn that the scratch editor went, so this signal is sent
        // although the activations are held back.
        QCOMPARE(closed.count(), 1);
        QVERIFY(view.updatesEnabled());
    }

    void openMapShowsTheMap()
    {
        // Declared before the view, so the pages are destroyed while their maps still exist.
        Project project;
        const QUuid tiles = project.createTileSet("Tiles", QUuid(), 256)->id();
        QPointer<Map> first = project.createMap("First", tiles, QSize(40, 32));
        QPointer<Map> second = project.createMap("Second", tiles, QSize(40, 32));
        TabView view;
        Spies spies(&view);
        QPointer<MapEditor::View> a = view.openMap(first);
        QVERIFY(a);
        QCOMPARE(a->map(), first);
        QCOMPARE(a->property("document_id").toUuid(), first->id());
        QCOMPARE(a->property("document_type").toInt(), 0);
        QCOMPARE(view.tabText(0), QStringLiteral("First"));
        view.open(QUuid::createUuid(), DocumentTabView::SpriteDocument, "Bank");
        QPointer<MapEditor::View> b = view.openMap(second);
        QCOMPARE(spies.map.count(), 2);
        QCOMPARE(spies.map.at(1).at(0).toUuid(), second->id());
        // The sprite page between the maps is skipped, and the order is that of the tabs, not of
        // opening: moving the last tab to the front turns a, b into b, a.
        QCOMPARE(view.mapViews(), (QList<QPointer<MapEditor::View>>{a, b}));
        view.tabBar()->moveTab(2, 0);
        QCOMPARE(view.mapViews(), (QList<QPointer<MapEditor::View>>{b, a}));
        // The page follows renames in its tab.
        first->setName(QStringLiteral("Renamed"));
        QCOMPARE(view.tabText(view.indexOfDocument(first->id())), QStringLiteral("Renamed"));
        // A null map gives a null page; callers need no check of their own before the call.
        QVERIFY(!view.openMap(nullptr));
        view.closeDocument(first->id());
        QVERIFY(!a);
        QCOMPARE(view.mapViews(), (QList<QPointer<MapEditor::View>>{b}));
    }

    void imagePageWritesBack()
    {
        TabView view;
        QPointer<Image> image =
            view.project.createImage(Brimlark::ImageMode::Layer2_256x192, "Picture", {});
        QPointer<ImageEditor::View> page = view.openImage(image);
        QCOMPARE(page->image().size(), image->image().size());
        QImage edited = page->image();
        edited.setPixel(3, 4, 9);
        emit page->imageChanged(edited);
        // The page works on its own picture, so changing the copy does nothing to the image until
        // the signal passes it back.
        QCOMPARE(image->image().pixelIndex(3, 4), 9);
    }

    void destructionAnnouncesNothing()
    {
        auto* view = new TabView;
        view->open(QUuid::createUuid(), DocumentTabView::MapDocument, "A");
        view->open(QUuid::createUuid(), DocumentTabView::MapDocument, "B");
        // With the first tab in front, removing its page during destruction would make the second
        // current. The connection is made afterwards, so this switch itself is not counted.
        view->setCurrentIndex(0);
        int announced = 0;
        connect(view, &DocumentTabView::MapEditorActivated, this, [&] { ++announced; });
        delete view;
        QCOMPARE(announced, 0);
    }
};

// As the class is declared in this source file, the moc output included below is needed to link
// it.
QTEST_MAIN(TestDocumentTabView)
#include "tst_documenttabview.moc"
