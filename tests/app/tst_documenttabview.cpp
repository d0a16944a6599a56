#include "app/documenttabview.h"
#include "editors/map/view.h"
#include "model/map.h"
#include "model/project.h"
#include "model/tileset.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace {

// Documents as plain pages, so the tab bookkeeping is tested without editors.
class TabView : public DocumentTabView
{
public:
    TabView()
        : DocumentTabView(nullptr)
    {
        scratch = new QWidget(this);
        setScratchPage(scratch);
        resize(600, 400);
        show();
    }
    QPointer<QWidget> open(const QUuid& id, DocumentType type, const QString& title)
    {
        auto* page = new QWidget(this);
        addDocument(page, id, type, title);
        return page;
    }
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
        QCOMPARE(spies.total(), 2);
    }

    void announcesByKind_data()
    {
        QTest::addColumn<int>("type");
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
        view.setScratchEditorVisible(true);
        QCOMPARE(view.count(), 1);

        emit view.tabCloseRequested(0);
        QCOMPARE(view.count(), 0);
        QVERIFY(view.scratch);
        QCOMPARE(closed.count(), 1);
        view.setScratchEditorVisible(true);
        QCOMPARE(view.widget(0), view.scratch.data());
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
        QCOMPARE(view.count(), 3);
        QVERIFY(view.scratch);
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
        view.setCurrentIndex(0);
        Spies spies(&view);
        QSignalSpy closed(&view, &DocumentTabView::scratchEditorClosed);
        view.closeAll();
        QCOMPARE(spies.total(), 0);
        QCOMPARE(view.count(), 0);
        QVERIFY(!a);
        QVERIFY(!b);
        QVERIFY(view.scratch);
        QCOMPARE(closed.count(), 1);
        QVERIFY(view.updatesEnabled());
    }

    void openMapShowsTheMap()
    {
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
        QCOMPARE(view.mapViews(), (QList<QPointer<MapEditor::View>>{a, b}));
        view.tabBar()->moveTab(2, 0);
        QCOMPARE(view.mapViews(), (QList<QPointer<MapEditor::View>>{b, a}));
        // The page follows renames in its tab.
        first->setName(QStringLiteral("Renamed"));
        QCOMPARE(view.tabText(view.indexOfDocument(first->id())), QStringLiteral("Renamed"));
        QVERIFY(!view.openMap(nullptr));
        view.closeDocument(first->id());
        QVERIFY(!a);
        QCOMPARE(view.mapViews(), (QList<QPointer<MapEditor::View>>{b}));
    }

    void destructionAnnouncesNothing()
    {
        auto* view = new TabView;
        view->open(QUuid::createUuid(), DocumentTabView::MapDocument, "A");
        view->open(QUuid::createUuid(), DocumentTabView::MapDocument, "B");
        view->setCurrentIndex(0);
        int announced = 0;
        connect(view, &DocumentTabView::MapEditorActivated, this, [&] { ++announced; });
        delete view;
        QCOMPARE(announced, 0);
    }
};

QTEST_MAIN(TestDocumentTabView)
#include "tst_documenttabview.moc"
