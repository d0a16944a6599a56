/*
 * Checks a foldable section made of a checkable tool button as header and one content widget below
 * it. Expanding and collapsing, by call or by header click, must keep the content's visibility and
 * the header arrow in step. setWidget() swaps the content without deleting the old one, so several
 * tests look at what happens to the widget that was taken out. Tests of isVisible() show the
 * section first, since a child of an unshown window is never visible.
 */
#include "widgets/expandable.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {
QToolButton* header(Expandable& section)
{
    // The header is found by its object name, so the name set in the widget is part of what these
    // tests rely on. Without a match the result is null.
    return section.findChild<QToolButton*>("expandableHeader");
}

// QVERIFY returns from the enclosing function without a value, so this helper has to return void.
void show(QWidget& widget)
{
    widget.resize(240, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}
} // namespace

class TestExpandable : public QObject
{
    Q_OBJECT

private slots:
    void newSectionIsCollapsed();
    void contentOfACollapsedSectionStaysHidden();
    void headerClicksFoldAndUnfold();
    void collapseOfACollapsedSectionKeepsTheRightArrow();
    void replacedContentIsHiddenAndStaysAChild();
    void nullContentOnlyRemoves();
    void titleNamesHeaderAndWindow();
    void deletedContentIsForgotten();
};

void TestExpandable::newSectionIsCollapsed()
{
    Expandable section;
    QToolButton* button = header(section);
    QVERIFY(button);
    QVERIFY(button->isCheckable());
    QVERIFY(!button->isChecked());
    QVERIFY(button->autoRaise());
    QCOMPARE(button->arrowType(), Qt::RightArrow);
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Maximum makes the size hint the upper limit, so a layout does not stretch the section
    // vertically.
    QCOMPARE(section.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    QVERIFY(!section.isExpanded());
}

void TestExpandable::contentOfACollapsedSectionStaysHidden()
{
    Expandable section;
    show(section);
    auto* content = new QLabel("Attributes");
    section.setWidget(content);
    QCOMPARE(content->parentWidget(), &section);
    QVERIFY(!content->isVisible());

    section.expand();
    QVERIFY(content->isVisible());
    QCOMPARE(header(section)->arrowType(), Qt::DownArrow);
    section.collapse();
    QVERIFY(!content->isVisible());
    QCOMPARE(header(section)->arrowType(), Qt::RightArrow);

    // Content set while expanded shows at once.
    section.expand();
    auto* other = new QLabel("Other");
    section.setWidget(other);
    QVERIFY(other->isVisible());
}

void TestExpandable::headerClicksFoldAndUnfold()
{
    Expandable section;
    section.setTitle("Tile");
    auto* content = new QLabel("Attributes");
    section.setWidget(content);
    show(section);
    QTest::mouseClick(header(section), Qt::LeftButton);
    QVERIFY(section.isExpanded());
    QVERIFY(content->isVisible());
    QCOMPARE(header(section)->arrowType(), Qt::DownArrow);
    // QRect::bottom() is top + height - 1, so a header 20 high at y 0 has its bottom at 19.
    QVERIFY(content->geometry().top() >= header(section)->geometry().bottom());
    QTest::mouseClick(header(section), Qt::LeftButton);
    QVERIFY(!content->isVisible());
    QCOMPARE(header(section)->arrowType(), Qt::RightArrow);
}

void TestExpandable::collapseOfACollapsedSectionKeepsTheRightArrow()
{
    Expandable section;
    auto* content = new QLabel("Attributes");
    section.setWidget(content);
    show(section);
    // The arrow has to follow the state and not flip on each call, or this redundant collapse
    // would turn it down.
    section.collapse();
    QVERIFY(!content->isVisible());
    QCOMPARE(header(section)->arrowType(), Qt::RightArrow);
}

void TestExpandable::replacedContentIsHiddenAndStaysAChild()
{
    Expandable section;
    show(section);
    section.expand();
    auto* first = new QLabel("First");
    auto* second = new QLabel("Second");
    section.setWidget(first);
    QVERIFY(first->isVisible());
    section.setWidget(second);
    QCOMPARE(section.widget(), second);
    // The section still owns the replaced label and deletes it with its other children, unless the
    // caller does so earlier.
    QCOMPARE(first->parentWidget(), &section);
    QVERIFY(first->isHidden());
    QVERIFY(second->isVisible());
    QCOMPARE(section.layout()->indexOf(first), -1);
    // The two items are the header and the current content.
    QCOMPARE(section.layout()->count(), 2);

    // Folding and unfolding now moves only the current content.
    section.collapse();
    section.expand();
    QVERIFY(first->isHidden());
    QVERIFY(second->isVisible());
}

void TestExpandable::nullContentOnlyRemoves()
{
    Expandable section;
    show(section);
    section.expand();
    auto* content = new QLabel("Content");
    section.setWidget(content);
    section.setWidget(nullptr);
    QCOMPARE(section.widget(), nullptr);
    QVERIFY(content->isHidden());
    QCOMPARE(section.layout()->count(), 1);
    section.collapse();
    section.expand();
    // The removed label is still a child, so unfolding must show the current content only and not
    // simply every child.
    QVERIFY(content->isHidden());
}

void TestExpandable::titleNamesHeaderAndWindow()
{
    Expandable section;
    section.setTitle("Palette offset");
    QCOMPARE(header(section)->text(), QStringLiteral("Palette offset"));
    QCOMPARE(section.windowTitle(), QStringLiteral("Palette offset"));
}

void TestExpandable::deletedContentIsForgotten()
{
    Expandable section;
    auto* content = new QLabel("Content");
    section.setWidget(content);
    // Deleting the content behind the section's back must clear its reference, or the folding
    // below would touch a dead widget.
    delete content;
    QCOMPARE(section.widget(), nullptr);
    section.expand();
    section.collapse();
    section.setWidget(new QLabel("Again"));
    // Header plus new label: the deleted content left no item behind in the layout.
    QCOMPARE(section.layout()->count(), 2);
}

QTEST_MAIN(TestExpandable)
#include "tst_expandable.moc"
