/*
 * Checks the reflection data Qt holds for the enums of Brimlark::Ui: order, key names, values,
 * debug text and registered type names. Expected results are mostly literals compared with what
 * QMetaEnum and QMetaType report, so renaming or reordering enumerators can fail tests here. A
 * slot ending in _data fills the table that its namesake then reads row by row. The last test
 * sends a value through ToolRelay and the event loop.
 */
#include "widgets/ui.h"

#include <QDebug>
#include <QMetaEnum>
#include <QMetaType>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>

// Sends a tool id through a string-based queued connection spelled with the short name.
class ToolRelay : public QObject
{
    Q_OBJECT

signals:
    // moc records parameter types as spelled here, so the SIGNAL and SLOT strings in the test must
    // use the same short form.
    void sent(Brimlark::ToolButton button);

public slots:
    void receive(Brimlark::ToolButton button) { received = button; }

public:
    // Tool ids start at 0, so -1 means nothing has been delivered yet.
    int received = -1;
};

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void namespaceHoldsFourEnumsInOrder()
    {
        const QMetaObject& mo = Brimlark::Ui::staticMetaObject;
        QCOMPARE(mo.className(), "Brimlark::Ui");
        QCOMPARE(mo.enumeratorCount(), 4);
        QCOMPARE(mo.enumerator(0).name(), "ToolButton");
        QCOMPARE(mo.enumerator(1).name(), "ImageType");
        QCOMPARE(mo.enumerator(2).name(), "Direction");
        QCOMPARE(mo.enumerator(3).name(), "DialogPosition");
        QCOMPARE(mo.methodCount(), 0);
        QCOMPARE(mo.propertyCount(), 0);
        for (int i = 0; i < mo.enumeratorCount(); ++i) {
            QVERIFY(!mo.enumerator(i).isScoped());
            QVERIFY(!mo.enumerator(i).isFlag());
        }
    }

    void toolIdsAreConsecutive()
    {
        const QMetaEnum e = QMetaEnum::fromType<Brimlark::Ui::ToolButton>();
        QCOMPARE(e.keyCount(), 37);
        // With 37 keys this demands exactly 0 to 36 in declaration order. A gap, or a second name
        // for an existing value, would break the match from that key on.
        for (int i = 0; i < e.keyCount(); ++i) {
            QCOMPARE(e.value(i), i);
        }
    }

    void toolIdNames_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("draw") << 0 << QByteArray("Draw");
        QTest::newRow("circle fill") << 5 << QByteArray("CircleFill");
        QTest::newRow("pick") << 9 << QByteArray("Pick");
        // The marker takes up id 10 itself, so the tools after it start at 11.
        QTest::newRow("marker") << 10 << QByteArray("_end_toggles");
        QTest::newRow("zoom in") << 13 << QByteArray("ZoomIn");
        QTest::newRow("paint palette") << 27 << QByteArray("PaintPalette");
        QTest::newRow("shrink") << 35 << QByteArray("ShrinkToFit");
        QTest::newRow("viewport") << 36 << QByteArray("ToggleViewport");
    }
    void toolIdNames()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, key);
        const QMetaEnum e = QMetaEnum::fromType<Brimlark::ToolButton>();
        // Checking both directions also rules out an alias declared earlier with the same value,
        // since valueToKey returns the first match.
        QCOMPARE(e.valueToKey(value), key.constData());
        QCOMPARE(e.keyToValue(key.constData()), value);
    }

    void debugOutputPrintsQualifiedNames()
    {
        QString text;
        // nospace() turns off QDebug's automatic separators, leaving the explicit ' ' as the only
        // spaces in the text.
        QDebug(&text).nospace() << Brimlark::Ui::ZoomIn << ' ' << Brimlark::ToolButton(10) << ' '
                                << Brimlark::Ui::Full256 << ' ' << Brimlark::Ui::NorthWest << ' '
                                << Brimlark::Ui::DialogPosition(0);
        QCOMPARE(text, QStringLiteral("Brimlark::Ui::ZoomIn Brimlark::Ui::_end_toggles "
                                      "Brimlark::Ui::Full256 Brimlark::Ui::NorthWest "
                                      "Brimlark::Ui::TopCentre"));
    }

    void smallEnumValues()
    {
        const QMetaEnum type = QMetaEnum::fromType<Brimlark::Ui::ImageType>();
        QCOMPARE(type.keyCount(), 5);
        QCOMPARE(type.keyToValue("Ula"), 0);
        QCOMPARE(type.keyToValue("Undefined"), 4);
        const QMetaEnum direction = QMetaEnum::fromType<Brimlark::Ui::Direction>();
        QCOMPARE(direction.keyCount(), 9);
        // Because None is 0, a value-initialised Direction means no direction.
        QCOMPARE(direction.valueToKey(0), "None");
        QCOMPARE(direction.valueToKey(5), "South");
    }

    void dialogPositionDefaultIsTopCentre()
    {
        const QMetaEnum e = QMetaEnum::fromType<Brimlark::Ui::DialogPosition>();
        // Six keys cover at most five distinct values, because Default shares 0 with TopCentre.
        // TopCentre must be declared first, or valueToKey(0) would return "Default".
        QCOMPARE(e.keyCount(), 6);
        QCOMPARE(e.valueToKey(0), "TopCentre");
        QCOMPARE(e.keyToValue("Default"), 0);
        QCOMPARE(e.keyToValue("Below"), 4);
    }

    void typesAreRegisteredByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QMetaType>("type");
        QTest::newRow("tool") << QByteArray("Brimlark::Ui::ToolButton")
                              << QMetaType::fromType<Brimlark::Ui::ToolButton>();
        // Same type under its shorter spelling. The registry looks up exact names, so this one has
        // to be known as well as the full one.
        QTest::newRow("tool short") << QByteArray("Brimlark::ToolButton")
                                    << QMetaType::fromType<Brimlark::Ui::ToolButton>();
        QTest::newRow("image type") << QByteArray("Brimlark::Ui::ImageType")
                                    << QMetaType::fromType<Brimlark::Ui::ImageType>();
        QTest::newRow("direction") << QByteArray("Brimlark::Ui::Direction")
                                   << QMetaType::fromType<Brimlark::Ui::Direction>();
        QTest::newRow("position") << QByteArray("Brimlark::Ui::DialogPosition")
                                  << QMetaType::fromType<Brimlark::Ui::DialogPosition>();
    }
    void typesAreRegisteredByName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QMetaType, type);
        const QMetaType found = QMetaType::fromName(name);
        // Checked first so that an unknown name fails here, apart from a name bound to the wrong
        // type.
        QVERIFY(found.isValid());
        QCOMPARE(found, type);
    }

    void variantCarriesToolId()
    {
        const QVariant v = QVariant::fromValue(Brimlark::Ui::Crop);
        QCOMPARE(v.metaType(), QMetaType::fromName("Brimlark::ToolButton"));
        QCOMPARE(v.value<Brimlark::ToolButton>(), Brimlark::Ui::Crop);
        QCOMPARE(v.toInt(), 23);
    }

    void queuedConnectionCarriesToolId()
    {
        ToolRelay relay;
        // String-based connections are matched at run time, so a misspelt signature compiles and
        // only shows up as a failed connect.
        QVERIFY(connect(&relay, SIGNAL(sent(Brimlark::ToolButton)), &relay,
                        SLOT(receive(Brimlark::ToolButton)), Qt::QueuedConnection));
        emit relay.sent(Brimlark::Ui::PlaceSprite);
        // The emit only posts an event; the slot cannot run until the event loop does.
        QCOMPARE(relay.received, -1);
        // Spins the event loop until the value arrives or the timeout expires. The cast gives both
        // sides the type int, as QCOMPARE expects.
        QTRY_COMPARE(relay.received, int(Brimlark::Ui::PlaceSprite));
    }
};

// Creates a QCoreApplication, which is enough for queued delivery and needs no display.
QTEST_GUILESS_MAIN(TestUi)
#include "tst_ui.moc"
