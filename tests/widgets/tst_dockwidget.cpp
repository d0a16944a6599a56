/*
 * Checks a dock widget that shows either a centred message or a scrollable content widget, held as
 * pages 0 and 1 of a QStackedWidget. setActive() picks the page, setMessage() fills the label and
 * setContent() hands a widget to the scroll area. The last test puts the dock into a shown main
 * window, because following the keyboard focus needs an active window.
 */
#include "widgets/dockwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

class TestDockWidget : public QObject
{
    Q_OBJECT

private slots:
    void newDockShowsAnEmptyMessage()
    {
        DockWidget dock(nullptr);
        QCOMPARE(dock.features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                      QDockWidget::DockWidgetFloatable);
        QCOMPARE(dock.contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(dock.contentsMargins(), QMargins());
        QCOMPARE(dock.focusPolicy(), Qt::ClickFocus);
        QVERIFY(!dock.isActive());

        auto* stack = qobject_cast<QStackedWidget*>(dock.widget());
        QVERIFY(stack);
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->currentIndex(), 0);
        auto* message = qobject_cast<QLabel*>(stack->widget(0));
        QVERIFY(message);
        QVERIFY(message->text().isEmpty());
        QCOMPARE(message->alignment(), Qt::AlignCenter);
        QCOMPARE(message->foregroundRole(), QPalette::PlaceholderText);
        auto* scroll = qobject_cast<QScrollArea*>(stack->widget(1));
        QVERIFY(scroll);
        QVERIFY(scroll->widgetResizable());
        QVERIFY(scroll->autoFillBackground());
        QCOMPARE(scroll->focusPolicy(), Qt::ClickFocus);
        // The proxy hands focus meant for the scroll area on to the dock, which is how a click on
        // bare content can end up focusing the dock.
        QCOMPARE(scroll->focusProxy(), &dock);

        dock.setMessage("No palette selected");
        QCOMPARE(message->text(), QString("No palette selected"));
    }

    void setActiveSwitchesPages()
    {
        DockWidget dock(nullptr);
        auto* stack = qobject_cast<QStackedWidget*>(dock.widget());
        dock.setActive(true);
        QVERIFY(dock.isActive());
        auto* scroll = qobject_cast<QScrollArea*>(stack->currentWidget());
        QVERIFY(scroll);
        QVERIFY(!scroll->widget());
        dock.setActive(false);
        QVERIFY(!dock.isActive());
        QCOMPARE(stack->currentIndex(), 0);
    }

    void setContentReplacesAndDeletesTheOldContent()
    {
        DockWidget dock(nullptr);
        // QPointer turns null once its widget is destroyed. No event loop runs before the check
        // below, so the old content must be deleted at once; deleteLater() would fail here.
        QPointer<QWidget> first = new QWidget;
        dock.setContent(first);
        auto* scroll = dock.findChild<QScrollArea*>();
        QCOMPARE(scroll->widget(), first.data());
        QPointer<QWidget> second = new QWidget;
        dock.setContent(second);
        QVERIFY(first.isNull());
        QCOMPARE(scroll->widget(), second.data());
        // Null does not empty the scroll area: the second widget stays in place.
        dock.setContent(nullptr);
        QCOMPARE(scroll->widget(), second.data());
    }

    void clickOnEmptyContentFocusesTheDock()
    {
        QMainWindow window;
        auto* editor = new QLineEdit;
        window.setCentralWidget(editor);
        auto* dock = new DockWidget(&window);
        auto* content = new QWidget;
        auto* field = new QLineEdit(content);
        field->setGeometry(0, 0, 80, 20);
        // Makes room for the click at (100, 100), which must hit the content but miss the field,
        // whose area ends at x 79 and y 19.
        content->setMinimumSize(120, 120);
        dock->setContent(content);
        dock->setActive(true);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        window.resizeDocks({dock}, {250}, Qt::Horizontal);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts outside the dock, so the first click has to move it.
        editor->setFocus();
        QCOMPARE(QApplication::focusWidget(), editor);

        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(QApplication::focusWidget(), dock);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), field);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or the
// link fails.
QTEST_MAIN(TestDockWidget)
#include "tst_dockwidget.moc"
