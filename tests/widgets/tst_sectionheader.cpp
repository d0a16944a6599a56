/*
 * Checks that a SectionHeader shows its text with 10 pixels above and none below.
 */
#include "widgets/sectionheader.h"

#include <QTest>

class TestSectionHeader : public QObject
{
    Q_OBJECT

private slots:
    void roomAboveNoneBelow()
    {
        // A label without changes supplies the side margins, so the test needs no fixed numbers
        // for them.
        QLabel plain;
        SectionHeader header("Updates");
        QCOMPARE(header.text(), QStringLiteral("Updates"));
        const QMargins margins = header.contentsMargins();
        QCOMPARE(margins.top(), 10);
        QCOMPARE(margins.bottom(), 0);
        QCOMPARE(margins.left(), plain.contentsMargins().left());
        QCOMPARE(margins.right(), plain.contentsMargins().right());
    }
};

QTEST_MAIN(TestSectionHeader)
#include "tst_sectionheader.moc"
