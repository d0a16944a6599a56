/*
 * Checks through Qt's meta-object system that Brimlark's enum keys can be looked up by text and
 * that three of its enum types can be found by type name at run time.
 */
#include "model/brimlark.h"

#include <QMetaEnum>
#include <QTest>

class TestBrimlark : public QObject
{
    Q_OBJECT

private slots:
    void enumNamesPrint_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("four bit") << QByteArray("FourBit") << int(Brimlark::FourBit);
        QTest::newRow("eight bit") << QByteArray("EightBit") << int(Brimlark::EightBit);
        QTest::newRow("end") << QByteArray("End") << int(Brimlark::End);
        QTest::newRow("lores") << QByteArray("LoRes_128x96") << int(Brimlark::LoRes_128x96);
    }
    void enumNamesPrint()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, value);
        const QMetaObject& mo = Brimlark::staticMetaObject;
        bool found = false;
        for (int i = 0; i < mo.enumeratorCount(); ++i) {
            const QMetaEnum e = mo.enumerator(i);
            // The row does not say which enum holds the key, so the loop tries each one.
            // keyToValue gives -1 for a key the enum lacks, so -1 would not work as an expected
            // value.
            if (e.keyToValue(key.constData()) == value) {
                found = true;
            }
        }
        QVERIFY(found);
        // Pins the number as well as the name: 2 has to stay Layer2_640x256.
        QCOMPARE(QMetaEnum::fromType<Brimlark::ImageMode>().valueToKey(2), "Layer2_640x256");
    }

    void enumsAreRegisteredByName()
    {
        for (const char* name : {"Brimlark::Sprite", "Brimlark::Position", "Brimlark::ImageMode"}) {
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
        }
    }
};

QTEST_GUILESS_MAIN(TestBrimlark)
#include "tst_brimlark.moc"
