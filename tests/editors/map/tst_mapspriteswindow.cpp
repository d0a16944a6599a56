/*
 * Drives the sprite dock as a user would and checks what it shows and what it reports. Banks go in
 * through setSpriteBanks(), choices are made on the dock's child widgets, and results are read
 * from those widgets or from spies on selectionChanged and spriteChosen. Later edits to the
 * project's banks test which changes reach the dock by themselves and which wait for the next
 * setSpriteBanks() call. Tests share no state; nearly all build their own Fixture, which owns both
 * the project and the dock.
 */
#include "editors/map/mapspriteswindow.h"
#include "editors/map/spriteanimselector.h"

#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"

#include "spritefixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// Two banks: "heroes" with 5 sprites and two animations, "props" with 3 sprites and none.
struct Fixture
{
    // Members are destroyed in reverse order, so the dock, declared last, goes before the project
    // whose banks it displays. The QPointer members turn null when the project deletes their
    // object.
    Project project;
    QPointer<Palette> palette;
    QPointer<SpriteBank> heroes;
    QPointer<SpriteBank> props;
    QPointer<SpriteAnim> walk;
    QPointer<SpriteAnim> jump;
    MapSpritesWindow dock{nullptr};

    Fixture()
    {
        // The palette comes first because bank() reads its id.
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        heroes = bank(QStringLiteral("heroes"), 5);
        props = bank(QStringLiteral("props"), 3);
        // Made in the order walk, jump, the reverse of the alphabet, so a list reading jump, walk
        // proves that the dock sorts by name.
        walk = heroes->createAnimation();
        walk->setName(QStringLiteral("walk"));
        jump = heroes->createAnimation();
        jump->setName(QStringLiteral("jump"));
        // click() needs laid-out items with real rectangles, hence a shown window of a fixed size.
        dock.resize(300, 600);
        dock.show();
    }

    QPointer<SpriteBank> bank(const QString& name, int count)
    {
        const QPointer<SpriteBank> made =
            project.createSpriteBank(Brimlark::EightBit, name, palette->id());
        // Tops the bank up to count, whatever number of sprites a new bank starts with. A bank
        // that already had more would keep them.
        while (made->count() < count)
            made->addSprite();
        // Sprite i gets fill value i + 1, so the sprites of one bank differ from each other.
        for (int i = 0; i < count; ++i)
            made->setImage(i, filledSprite(i + 1));
        return made;
    }

    SpriteAnimSelector* selector() const { return dock.findChild<SpriteAnimSelector*>(); }
    QComboBox* box() const { return dock.findChild<QComboBox*>(); }
    QListWidget* sprites() const { return dock.findChild<QListWidget*>(QStringLiteral("sprites")); }
    // Found by elimination: the first list that is not the one named "sprites". Another
    // QListWidget inside the dock could be returned here by mistake.
    QListWidget* animations() const
    {
        for (QListWidget* list : dock.findChildren<QListWidget*>()) {
            if (list != sprites())
                return list;
        }
        return nullptr;
    }
    // Gives null when no label has the text; shown() then counts it as hidden.
    QLabel* label(const QString& text) const
    {
        for (QLabel* found : selector()->findChildren<QLabel*>()) {
            if (found->text() == text)
                return found;
        }
        return nullptr;
    }
    // The selector's message label: the one label that is neither heading.
    QLabel* message() const
    {
        for (QLabel* found : selector()->findChildren<QLabel*>()) {
            if (found->text() != QStringLiteral("Animations") &&
                found->text() != QStringLiteral("Sprites"))
                return found;
        }
        return nullptr;
    }
    // isVisibleTo() ignores whether the selector itself is on screen, so only hiding done inside
    // the selector counts. A null widget is not shown.
    bool shown(QWidget* widget) const { return widget && widget->isVisibleTo(selector()); }

    QStringList itemTexts(QListWidget* list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }

    void click(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        QVERIFY(item);
        // A row outside the viewport cannot be hit, so it is scrolled into view before its
        // rectangle is read. visualItemRect() is in viewport coordinates, which is why the click
        // goes to the viewport and not to the list.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        // Confirms that the click hit the intended row. QVERIFY and QCOMPARE leave only this
        // helper when they fail: the test is marked as failed, but its caller runs on.
        QCOMPARE(list->currentRow(), row);
    }
};

} // namespace

class TestMapSpritesWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsWithThePlaceholder();
    void shows_data();
    void shows();
    void sameBanksAgainKeepBankAndSpriteAndSendNothing();
    void sameNamedBanksSelectTheFirst();
    void spriteAndAnimationChoicesExcludeEachOther();
    void renamedBankKeepsItsTextUntilTheNextBanks();
    void imageChangeRedrawsOnlyItsIcon();
    void countAndAnimationChangesRebuild();
    void goneBanksDoNotCrash();
};

void TestMapSpritesWindow::startsWithThePlaceholder()
{
    // Built without the Fixture, so setSpriteBanks() has never been called and the initial state
    // is what gets checked.
    MapSpritesWindow dock(nullptr);
    QCOMPARE(dock.objectName(), QStringLiteral("MapSpritesWindow"));
    QCOMPARE(dock.windowTitle(), QStringLiteral("Map Sprites"));
    QVERIFY(!dock.isActive());
    QVERIFY(dock.findChild<QLabel*>() != nullptr);
    bool placeholder = false;
    for (QLabel* label : dock.findChildren<QLabel*>())
        placeholder = placeholder || label->text() == QStringLiteral("No sprite banks");
    QVERIFY(placeholder);
}

// Names the order in which shows() passes the banks, the first being the one displayed. The data
// rows hold these values and not bank pointers, because the banks exist only once shows() has
// built its Fixture.
enum Banks { NoBanks, HeroesFirst, PropsFirst };

void TestMapSpritesWindow::shows_data()
{
    QTest::addColumn<int>("banks");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("messageShown");
    QTest::addColumn<bool>("animationsShown");
    QTest::addColumn<bool>("headingsShown");
    QTest::addColumn<QStringList>("animationTexts");
    QTest::addColumn<int>("spriteCount");

    QTest::newRow("no banks") << int(NoBanks) << false << "No sprite banks" << true << false
                              << false << QStringList() << 0;
    // The empty message is a filler: shows() compares the text only when the message is expected
    // to be visible.
    QTest::newRow("bank with animations") << int(HeroesFirst) << true << "" << false << true << true
                                          << QStringList{"jump", "walk"} << 5;
    // The message replaces only the animation list; both headings and the sprite list stay, since
    // the bank still has sprites to choose.
    QTest::newRow("bank without animations")
        << int(PropsFirst) << true << "No animations in this bank" << true << false << true
        << QStringList() << 3;
}

void TestMapSpritesWindow::shows()
{
    QFETCH(int, banks);
    QFETCH(bool, active);
    QFETCH(QString, message);
    QFETCH(bool, messageShown);
    QFETCH(bool, animationsShown);
    QFETCH(bool, headingsShown);
    QFETCH(QStringList, animationTexts);
    QFETCH(int, spriteCount);

    Fixture f;
    QList<QPointer<SpriteBank>> list;
    if (banks == HeroesFirst)
        list = {f.heroes, f.props};
    else if (banks == PropsFirst)
        list = {f.props, f.heroes};
    // Called for the "no banks" row too, with an empty list.
    f.dock.setSpriteBanks(list);

    QCOMPARE(f.dock.isActive(), active);
    QCOMPARE(f.shown(f.message()), messageShown);
    if (messageShown)
        QCOMPARE(f.message()->text(), message);
    QCOMPARE(f.shown(f.animations()), animationsShown);
    QCOMPARE(f.shown(f.label(QStringLiteral("Animations"))), headingsShown);
    QCOMPARE(f.shown(f.label(QStringLiteral("Sprites"))), headingsShown);
    QCOMPARE(f.shown(f.sprites()), headingsShown);
    // The lists must exist even while hidden, as itemTexts() and count() are called on them in the
    // row without banks.
    QCOMPARE(f.itemTexts(f.animations()), animationTexts);
    QCOMPARE(f.sprites()->count(), spriteCount);
    if (spriteCount > 0) {
        // Rows are labelled with the sprite index, counted from 0: with 5 sprites the last row
        // reads "4".
        QCOMPARE(f.sprites()->item(spriteCount - 1)->text(), QString::number(spriteCount - 1));
        QVERIFY(!f.sprites()->item(0)->icon().isNull());
    }
}

void TestMapSpritesWindow::sameBanksAgainKeepBankAndSpriteAndSendNothing()
{
    Fixture f;
    f.dock.setSpriteBanks({f.heroes, f.props});
    f.box()->setCurrentIndex(1);
    f.click(f.sprites(), 2);
    // The spies start after the click, so the signal it caused is not counted and any later one
    // comes from setSpriteBanks().
    QSignalSpy animations(&f.dock, &MapSpritesWindow::selectionChanged);
    QSignalSpy sprites(&f.dock, &MapSpritesWindow::spriteChosen);

    // Setting the same banks must not look like a user choice: bank 1 and row 2 are restored
    // without a signal.
    f.dock.setSpriteBanks({f.heroes, f.props});

    QCOMPARE(animations.count(), 0);
    QCOMPARE(sprites.count(), 0);
    QCOMPARE(f.box()->currentIndex(), 1);
    QCOMPARE(f.sprites()->currentRow(), 2);

    // Matched by name, also at another position.
    f.dock.setSpriteBanks({f.props, f.heroes});
    QCOMPARE(f.box()->currentText(), QStringLiteral("props"));
    QCOMPARE(animations.count(), 0);
    QCOMPARE(sprites.count(), 0);
}

void TestMapSpritesWindow::sameNamedBanksSelectTheFirst()
{
    Fixture f;
    // Both banks are now called "heroes", so the name alone cannot tell them apart.
    f.props->setName(QStringLiteral("heroes"));
    f.dock.setSpriteBanks({f.props, f.heroes});
    f.box()->setCurrentIndex(1);
    f.dock.setSpriteBanks({f.props, f.heroes});
    // Entry 1 was chosen, but the lookup by name stops at the first match, entry 0. The count of 3
    // confirms that this is the renamed props bank, since the other one has 5 sprites.
    QCOMPARE(f.box()->currentIndex(), 0);
    QCOMPARE(f.sprites()->count(), 3);
}

void TestMapSpritesWindow::spriteAndAnimationChoicesExcludeEachOther()
{
    Fixture f;
    f.dock.setSpriteBanks({f.heroes});
    QSignalSpy animations(&f.dock, &MapSpritesWindow::selectionChanged);
    QSignalSpy sprites(&f.dock, &MapSpritesWindow::spriteChosen);

    f.click(f.sprites(), 3);
    QCOMPARE(sprites.count(), 1);
    // spriteChosen carries the bank id first and the sprite index second.
    QCOMPARE(sprites.at(0).at(0).toUuid(), f.heroes->id());
    QCOMPARE(sprites.at(0).at(1).toInt(), 3);
    QCOMPARE(animations.count(), 0);
    QCOMPARE(f.animations()->currentItem(), nullptr);

    // Row 1 is walk, because the list is sorted as jump, walk.
    f.click(f.animations(), 1);
    QCOMPARE(animations.count(), 1);
    QCOMPARE(animations.at(0).at(0).value<QPointer<SpriteAnim>>(), f.walk);
    // Choosing in one list clears the other. The clearing is silent: the sprite count stays at 1,
    // so a listener never gets a second signal for one click.
    QCOMPARE(f.sprites()->currentItem(), nullptr);
    QCOMPARE(sprites.count(), 1);

    f.click(f.sprites(), 0);
    QCOMPARE(sprites.count(), 2);
    // Index 0 is a real choice, to be reported like the others.
    QCOMPARE(sprites.at(1).at(1).toInt(), 0);
    QCOMPARE(f.animations()->currentItem(), nullptr);
    QCOMPARE(animations.count(), 1);
}

void TestMapSpritesWindow::renamedBankKeepsItsTextUntilTheNextBanks()
{
    Fixture f;
    f.dock.setSpriteBanks({f.heroes, f.props});
    f.props->setName(QStringLiteral("scenery"));
    // The box takes its texts when the banks are set and does not follow a rename, so the old name
    // stays until the next call.
    QCOMPARE(f.box()->itemText(1), QStringLiteral("props"));
    f.dock.setSpriteBanks({f.heroes, f.props});
    QCOMPARE(f.box()->itemText(1), QStringLiteral("scenery"));
}

void TestMapSpritesWindow::imageChangeRedrawsOnlyItsIcon()
{
    Fixture f;
    f.dock.setSpriteBanks({f.heroes, f.props});
    QList<qint64> before;
    QList<QListWidgetItem*> items;
    for (int i = 0; i < f.sprites()->count(); ++i) {
        // Cache keys reveal whether an icon was replaced, and item pointers whether a row was
        // rebuilt. Both are taken before the edits for comparison.
        before.append(f.sprites()->item(i)->icon().cacheKey());
        items.append(f.sprites()->item(i));
    }
    QListWidgetItem* firstAnimation = f.animations()->item(0);

    // Sprite 2 was filled with 3, so 9 is a visible change.
    f.heroes->setImage(2, filledSprite(9));
    f.props->setImage(1, filledSprite(9)); // not the shown bank

    QCOMPARE(f.sprites()->count(), 5);
    for (int i = 0; i < f.sprites()->count(); ++i) {
        QCOMPARE(f.sprites()->item(i), items.at(i));
        // Row 2 alone may get a new icon. Row 1 must keep its own although sprite 1 of the other
        // bank changed, which shows that edits are matched by bank as well as by index.
        if (i == 2)
            QVERIFY(f.sprites()->item(i)->icon().cacheKey() != before.at(i));
        else
            QCOMPARE(f.sprites()->item(i)->icon().cacheKey(), before.at(i));
    }
    QCOMPARE(f.animations()->item(0), firstAnimation);
    const QImage drawn = f.sprites()->item(2)->icon().pixmap(16, 16).toImage();
    // A new cache key alone would not prove the right picture, so a pixel is compared with the
    // bank's own rendering.
    QCOMPARE(drawn.pixel(0, 0), f.heroes->render(2, 0, false, false, false).pixel(0, 0));
}

void TestMapSpritesWindow::countAndAnimationChangesRebuild()
{
    Fixture f;
    f.dock.setSpriteBanks({f.heroes, f.props});
    // No setSpriteBanks() call follows: the dock picks up changes to the shown bank by itself, and
    // the rows go from 5 to 6.
    f.heroes->addSprite();
    QCOMPARE(f.sprites()->count(), 6);
    const QPointer<SpriteAnim> run = f.heroes->createAnimation();
    // The new name updates the text in place without sorting again; a fresh sort would give jump,
    // run, walk.
    run->setName(QStringLiteral("run"));
    // Listed when made, still unnamed, so it sorts first.
    QCOMPARE(f.itemTexts(f.animations()), (QStringList{"run", "jump", "walk"}));
    // Removing the last animation must bring back the message, just as for a bank that never had
    // one.
    f.heroes->deleteAnimation(f.walk->id());
    f.heroes->deleteAnimation(f.jump->id());
    f.heroes->deleteAnimation(run->id());
    QVERIFY(f.shown(f.message()));
    QCOMPARE(f.message()->text(), QStringLiteral("No animations in this bank"));
}

void TestMapSpritesWindow::goneBanksDoNotCrash()
{
    Fixture f;
    f.dock.setSpriteBanks({f.heroes, f.props});
    f.click(f.sprites(), 1);
    QSignalSpy sprites(&f.dock, &MapSpritesWindow::spriteChosen);
    f.project.deleteSpriteBank(f.heroes->id());
    // The bank is destroyed at once, not in a later event loop pass, so the dock now holds a null
    // pointer for it.
    QVERIFY(f.heroes.isNull());
    // The box still lists both entries after the deletion. Moving away and back forces the dock to
    // display the dead one.
    f.box()->setCurrentIndex(1);
    f.box()->setCurrentIndex(0); // the bank that is gone
    QVERIFY(!f.shown(f.sprites()));
    QCOMPARE(f.message()->text(), QStringLiteral("No animations in this bank"));
    // Switching banks is not a sprite choice and sends nothing.
    QCOMPARE(sprites.count(), 0);

    // f.heroes is null here, so the list starts with a null entry. It keeps its place in the box
    // with no text, and the dock still counts as active because the list is not empty.
    f.dock.setSpriteBanks({f.heroes, f.props});
    QCOMPARE(f.box()->itemText(0), QString());
    QVERIFY(f.dock.isActive());
    // Changes a living bank while a null one is in the list, so an update has to cope with both.
    f.props->addSprite();
    f.dock.setSpriteBanks({});
    QVERIFY(!f.dock.isActive());
}

QTEST_MAIN(TestMapSpritesWindow)
#include "tst_mapspriteswindow.moc"
