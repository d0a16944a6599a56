/*
 * Runs pixel edit commands through a QUndoStack and checks which image each undo and redo hands to
 * the command's apply function. Images filled with a single index stand for the states before and
 * after an edit, so one pixel tells which state was written. The writer callbacks of Images store
 * that image under a key and log its value, which shows whether a write happened, in what order
 * and through which callback.
 */
#include "model/pixeleditcommand.h"

#include <QTest>
#include <QUndoStack>

namespace {

QImage filled(int value)
{
    QImage image(8, 8, QImage::Format_Indexed8);
    QList<QRgb> table;
    // The 256 entries cover each index that an 8-bit pixel can hold.
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    image.setColorTable(table);
    // For an indexed image this fills with a colour table index, not with a colour.
    image.fill(uint(value));
    return image;
}

int pixel(const QImage& image)
{
    return image.pixelIndex(0, 0);
}

// The edited object of a test: one image per key, written by the commands' apply.
struct Images
{
    // Holds the latest image per key. A key that is absent means its writer was not called.
    QHash<QString, QImage> byKey;
    // Pixel values in the order written, across all keys.
    QList<int> writes;

    std::function<void(const QImage&)> writer(const QString& key)
    {
        // The callback keeps a pointer to this object, so Images must still exist when a command
        // applies. The tests declare it before the stack, which is then destroyed first.
        return [this, key](const QImage& image) {
            byKey[key] = image;
            writes.append(pixel(image));
        };
    }
};

} // namespace

class TestPixelEditCommand : public QObject
{
    Q_OBJECT

private slots:
    void pushChangesNothingAndUndoRedoAlternate();
    void idIsTheKind_data();
    void idIsTheKind();
    void consecutiveScrollsMerge_data();
    void consecutiveScrollsMerge();
    void scrollDoesNotMergeIntoOtherEdit();
};

void TestPixelEditCommand::pushChangesNothingAndUndoRedoAlternate()
{
    Images images;
    images.byKey["a"] = filled(2);
    QUndoStack stack;
    stack.push(new PixelEditCommand("Draw", filled(1), filled(2), images.writer("a"),
                                    QStringLiteral("a"), PixelEditCommand::NoMerge));
    // QUndoStack calls redo on push; the empty log shows that this first redo applies nothing.
    QVERIFY(images.writes.isEmpty());
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("Draw"));

    stack.undo();
    QCOMPARE(pixel(images.byKey["a"]), 1);
    stack.redo();
    QCOMPARE(pixel(images.byKey["a"]), 2);
    stack.undo();
    stack.redo();
    // The log would also reveal an extra write of the same image, which the stored image alone
    // would hide.
    QCOMPARE(images.writes, QList<int>({1, 2, 1, 2}));
}

void TestPixelEditCommand::idIsTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("no merge") << int(PixelEditCommand::NoMerge);
    QTest::newRow("scroll") << int(PixelEditCommand::Scroll);
}

void TestPixelEditCommand::idIsTheKind()
{
    QFETCH(int, kind);
    PixelEditCommand command("x", filled(0), filled(1), {}, QStringLiteral("k"),
                             PixelEditCommand::Kind(kind));
    // QUndoStack compares ids before it tries a merge, so commands of different kinds are kept
    // apart there.
    QCOMPARE(command.id(), kind);
}

void TestPixelEditCommand::consecutiveScrollsMerge_data()
{
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<int>("secondKind");
    QTest::addColumn<QVariant>("firstKey");
    QTest::addColumn<QVariant>("secondKey");
    QTest::addColumn<int>("commands");

    // A key joins an id and an index, so a row can change one part at a time: tile4 differs in the
    // index, otherSet3 in the id.
    const QString tile3 = QStringLiteral("{8f5c1a52-0000-4000-8000-000000000001}:3");
    const QString tile4 = QStringLiteral("{8f5c1a52-0000-4000-8000-000000000001}:4");
    const QString otherSet3 = QStringLiteral("{8f5c1a52-0000-4000-8000-000000000002}:3");
    const int scroll = PixelEditCommand::Scroll;
    const int none = PixelEditCommand::NoMerge;
    QTest::newRow("scrolls of one tile")
        << scroll << scroll << QVariant(tile3) << QVariant(tile3) << 1;
    QTest::newRow("scrolls of two tiles")
        << scroll << scroll << QVariant(tile3) << QVariant(tile4) << 2;
    QTest::newRow("same index in two sets")
        << scroll << scroll << QVariant(tile3) << QVariant(otherSet3) << 2;
    // An equal key is not enough when the kind is NoMerge.
    QTest::newRow("two plain edits of one tile")
        << none << none << QVariant(tile3) << QVariant(tile3) << 2;
    // Both keys are equally empty, yet the scrolls stay apart, so a missing key prevents merging.
    QTest::newRow("scrolls without a key") << scroll << scroll << QVariant() << QVariant() << 2;
}

void TestPixelEditCommand::consecutiveScrollsMerge()
{
    QFETCH(int, firstKind);
    QFETCH(int, secondKind);
    QFETCH(QVariant, firstKey);
    QFETCH(QVariant, secondKey);
    QFETCH(int, commands);

    Images images;
    QUndoStack stack;
    // The two commands write under different keys, so the test can see whose callback a merged
    // command uses.
    stack.push(new PixelEditCommand("Scroll", filled(1), filled(2), images.writer("first"),
                                    firstKey, PixelEditCommand::Kind(firstKind)));
    stack.push(new PixelEditCommand("Scroll", filled(2), filled(3), images.writer("second"),
                                    secondKey, PixelEditCommand::Kind(secondKind)));
    QCOMPARE(stack.count(), commands);
    QVERIFY(images.writes.isEmpty());

    if (commands == 1) {
        // The merged command keeps the first before image (1) and callback and takes the second
        // after image (3). The state 2 between them is skipped.
        stack.undo();
        QCOMPARE(pixel(images.byKey["first"]), 1);
        stack.redo();
        QCOMPARE(pixel(images.byKey["first"]), 3);
        QVERIFY(!images.byKey.contains("second"));
    } else {
        // Unmerged, each undo runs its own command's callback: first the second command with 2,
        // then the first with 1.
        stack.undo();
        QCOMPARE(pixel(images.byKey["second"]), 2);
        QVERIFY(!images.byKey.contains("first"));
        stack.undo();
        QCOMPARE(pixel(images.byKey["first"]), 1);
    }
}

void TestPixelEditCommand::scrollDoesNotMergeIntoOtherEdit()
{
    Images images;
    QUndoStack stack;
    const QVariant key = QStringLiteral("k");
    stack.push(new PixelEditCommand("Draw", filled(1), filled(2), images.writer("k"), key,
                                    PixelEditCommand::NoMerge));
    stack.push(new PixelEditCommand("Scroll", filled(2), filled(3), images.writer("k"), key,
                                    PixelEditCommand::Scroll));
    stack.push(new PixelEditCommand("Scroll", filled(3), filled(4), images.writer("k"), key,
                                    PixelEditCommand::Scroll));
    // The first scroll does not join the draw despite the equal key, but the second scroll joins
    // the first: three pushes leave two commands.
    QCOMPARE(stack.count(), 2);
    // Undoing the merged scrolls goes from 4 straight to 2, the state the draw left.
    stack.undo();
    QCOMPARE(pixel(images.byKey["k"]), 2);
    stack.undo();
    QCOMPARE(pixel(images.byKey["k"]), 1);
}

QTEST_GUILESS_MAIN(TestPixelEditCommand)
#include "tst_pixeleditcommand.moc"
