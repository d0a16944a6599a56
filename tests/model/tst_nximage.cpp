#include "model/nximage.h"

#include <QTest>

namespace {

QList<QRgb> fullTable()
{
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) {
        table.append(qRgb(i, i, 255 - i));
    }
    return table;
}

// An Indexed8 image from rows of letters separated by '/': 'a' is index 1, 'b' 2 and so on.
QImage lettered(const QString& rows)
{
    const QStringList lines = rows.split(QLatin1Char('/'));
    QImage image(int(lines.first().size()), int(lines.size()), QImage::Format_Indexed8);
    image.setColorTable(fullTable());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, uint(lines.at(y).at(x).unicode() - 'a' + 1));
        }
    }
    return image;
}

QString lettersOf(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            row += QChar(char('a' + image.pixelIndex(x, y) - 1));
        }
        rows << row;
    }
    return rows.join(QLatin1Char('/'));
}

} // namespace

class TestNxImage : public QObject
{
    Q_OBJECT

private slots:
    void variantsOrientImage_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("expected");
        // Source:  abc
        //          def
        QTest::newRow("0 unchanged") << 0 << QStringLiteral("abc/def");
        QTest::newRow("1 upside down") << 1 << QStringLiteral("def/abc");
        QTest::newRow("2 left to right") << 2 << QStringLiteral("cba/fed");
        QTest::newRow("3 half turn") << 3 << QStringLiteral("fed/cba");
        QTest::newRow("4 quarter turn clockwise") << 4 << QStringLiteral("da/eb/fc");
        QTest::newRow("5 clockwise then upside down") << 5 << QStringLiteral("fc/eb/da");
        QTest::newRow("6 transpose") << 6 << QStringLiteral("ad/be/cf");
        QTest::newRow("7 counter-clockwise") << 7 << QStringLiteral("cf/be/ad");
    }
    void variantsOrientImage()
    {
        QFETCH(int, variant);
        QFETCH(QString, expected);
        const QImage source = lettered(QStringLiteral("abc/def"));
        const QImage result = NxImage::variant(source, variant);
        QCOMPARE(lettersOf(result), expected);
        QCOMPARE(result.format(), QImage::Format_Indexed8);
        QCOMPARE(result.colorTable(), fullTable());
        const bool rotate = variant & 4;
        const bool flip = variant & 1;
        const bool mirror = variant & 2;
        QCOMPARE(NxImage::transform(source, rotate, flip, mirror), result);
        QCOMPARE(lettersOf(source), QStringLiteral("abc/def"));
    }

    void transformOfTwoPixelRow()
    {
        const QImage row = lettered(QStringLiteral("ab"));
        QCOMPARE(lettersOf(NxImage::transform(row, true, false, false)), QStringLiteral("a/b"));
        QCOMPARE(lettersOf(NxImage::transform(row, false, false, true)), QStringLiteral("ba"));
        QCOMPARE(lettersOf(NxImage::transform(row, false, true, false)), QStringLiteral("ab"));
    }

    void transformTurnsColourImages()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(1, 2, 3, 4));
        image.setPixel(1, 0, qRgba(5, 6, 7, 8));
        const QImage turned = NxImage::transform(image, true, false, false);
        QCOMPARE(turned.size(), QSize(1, 2));
        QCOMPARE(turned.format(), QImage::Format_ARGB32);
        QCOMPARE(turned.pixel(0, 0), qRgba(1, 2, 3, 4));
        QCOMPARE(turned.pixel(0, 1), qRgba(5, 6, 7, 8));
    }

    void transformOfNullImageIsNull()
    {
        QVERIFY(NxImage::transform(QImage(), true, true, true).isNull());
    }
};

QTEST_GUILESS_MAIN(TestNxImage)
#include "tst_nximage.moc"
