/*
 * Exercises the Palette model: 256 entries held as 16-bit words, with conversions between those
 * words and display colours, change signals, nearest-colour search, and file import and export.
 * The tests build their own Palette objects, so they share no state and don't depend on the order
 * they run in. Qt Test calls the private slots in turn, and a slot whose name ends in _data
 * supplies the rows that the slot of the same name reads with QFETCH. Signals are observed through
 * QSignalSpy, and file tests work inside a QTemporaryDir that is removed when it goes out of
 * scope. The raw-word setters and getters serve as the reference point against which the
 * higher-level methods are checked.
 */
#include "model/palette.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array both for a file that can't be opened and for a file without content, so
// callers compare size or bytes to tell that the file was written.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Creates or truncates the file, and succeeds only if the whole array was accepted. The QFile
// destructor flushes and closes, so the bytes can be read back once this returns.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// 256 words, word i being the bytes i, i.
QByteArray rampBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        // The same byte goes in twice, so word i has the value i * 257; for i = 0x12 that is
        // 0x1212.
        bytes.append(char(i)).append(char(i));
    }
    return bytes;
}

// Hidden entries and folders are listed too, so that a stray file or directory shows up in a
// comparison of the whole list. Sorting by name keeps the result stable.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

// Holds the test slots. QCOMPARE and QVERIFY return from the running slot on failure, so anything
// a slot has to restore must be restored before it checks results.
class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void channelGridHoldsSeventeenValues()
    {
        // Steps of 16 from 0 to 240, closed by 255 because 256 does not fit an 8-bit channel. The
        // last gap is therefore 15 wide, not 16, which matters for rounding near the top.
        const QList<int> expected = {0,   16,  32,  48,  64,  80,  96,  112, 128,
                                     144, 160, 176, 192, 208, 224, 240, 255};
        QCOMPARE(Palette::channelGrid, expected);
    }

    void newPaletteIsBlackAndUntitled()
    {
        Palette palette;
        QCOMPARE(palette.name(), QStringLiteral("untitled"));
        // -1 matches no entry, so the loop below expects alpha 255 at each index.
        QCOMPARE(palette.transparentIndex(), -1);
        QVERIFY(!palette.id().isNull());
        QCOMPARE(palette.colours().size(), 256);
        QCOMPARE(palette.colorTable().size(), 256);
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(palette.rawColour(i), ushort(0));
            QCOMPARE(palette.colour(i).rgba(), qRgba(0, 0, 0, 255));
            QCOMPARE(palette.colorTable().at(i), qRgb(0, 0, 0));
        }
    }

    void idsDifferAndSetIdReplaces()
    {
        Palette a;
        Palette b;
        QVERIFY(a.id() != b.id());
        // A fixed id, so that the comparison shows the given value was stored and not another
        // generated one.
        const QUuid id =
            QUuid::fromString(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));
        a.setId(id);
        QCOMPARE(a.id(), id);
    }

    void wordToDisplayColour_data()
    {
        // Red is bits 15-13, green bits 12-10, priority bit 7. Blue is split: its two high bits
        // are bits 9 and 8, its lowest is bit 0. A channel value is level * 255 / 7 rounded up:
        // 0x1400 has green bits 101, level 5, and 182.14 becomes 183.
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<bool>("priority");
        // Levels 0..7 give 0, 37, 73, 110, 146, 183, 219, 255.
        QTest::newRow("white with priority") << 0xFFFF << 255 << 255 << 255 << true;
        QTest::newRow("red 1") << 0x2000 << 37 << 0 << 0 << false;
        QTest::newRow("red 6") << 0xC000 << 219 << 0 << 0 << false;
        QTest::newRow("green 2") << 0x0800 << 0 << 73 << 0 << false;
        QTest::newRow("green 5") << 0x1400 << 0 << 183 << 0 << false;
        QTest::newRow("blue 1 is bit 0") << 0x0001 << 0 << 0 << 37 << false;
        QTest::newRow("blue 2 is bit 8") << 0x0100 << 0 << 0 << 73 << false;
        // Bit 8 counts 2 and bit 0 counts 1, giving level 3, or 110.
        QTest::newRow("blue 3") << 0x0101 << 0 << 0 << 110 << false;
        QTest::newRow("blue 4 is bit 9") << 0x0200 << 0 << 0 << 146 << false;
        QTest::newRow("priority only") << 0x0080 << 0 << 0 << 0 << true;
        QTest::newRow("bits 6-1 carry no colour") << 0x007E << 0 << 0 << 0 << false;
    }
    void wordToDisplayColour()
    {
        QFETCH(int, word);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(bool, priority);
        Palette palette;
        palette.setRawColour(7, ushort(word));
        // The word must come back unchanged, including bits 6-1 that affect neither the colour nor
        // the priority.
        QCOMPARE(palette.rawColour(7), ushort(word));
        QCOMPARE(palette.colour(7).rgba(), qRgba(red, green, blue, 255));
        QCOMPARE(palette.priority(7), priority);
    }

    void transparentEntryHasAlphaZeroOnlyInColours()
    {
        Palette palette;
        palette.setTransparentIndex(5);
        QCOMPARE(palette.colour(5).rgba(), qRgba(0, 0, 0, 0));
        QCOMPARE(palette.colours().at(5).alpha(), 0);
        // qRgb sets alpha to 255, so the colour table keeps the transparent entry opaque while
        // colour() and colours() report alpha 0 for it.
        QCOMPARE(palette.colorTable().at(5), qRgb(0, 0, 0));
        QCOMPARE(palette.colour(4).alpha(), 255);
    }

    void snapColour_data()
    {
        // A channel moves to the closest grid value, and a value exactly between two goes to the
        // lower: 24 is 8 away from both 16 and 32 and becomes 16.
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("8 ties low") << 8 << 0;
        QTest::newRow("9") << 9 << 16;
        QTest::newRow("24 ties low") << 24 << 16;
        QTest::newRow("25") << 25 << 32;
        QTest::newRow("40") << 40 << 32;
        QTest::newRow("219") << 219 << 224;
        QTest::newRow("232 ties low") << 232 << 224;
        QTest::newRow("233") << 233 << 240;
        // The last gap runs from 240 to 255 and has no midpoint: 247 is 7 from 240 and 8 from 255,
        // while 248 is 8 and 7.
        QTest::newRow("247") << 247 << 240;
        QTest::newRow("248") << 248 << 255;
        QTest::newRow("255") << 255 << 255;
    }
    void snapColour()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        // Green gets the mirrored value, so a mix-up of channels would show. The input alpha of 10
        // must not survive, as snapping yields an opaque colour.
        const QColor snapped = Palette::snapColour(QColor(in, 255 - in, in, 10));
        QCOMPARE(snapped.red(), out);
        QCOMPARE(snapped.blue(), out);
        QCOMPARE(snapped.green(), Palette::snapColour(QColor(255 - in, 0, 0)).red());
        QCOMPARE(snapped.alpha(), 255);
    }

    void setColourStoresLevels_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("priority");
        QTest::addColumn<int>("word");
        QTest::newRow("8 snaps to 0") << QColor(8, 8, 8) << false << 0x0000;
        // Level 1 everywhere: red 001, green 001, blue 0|1 -> 0010 0100 0000 0001.
        QTest::newRow("25 is level 1") << QColor(25, 25, 25) << false << 0x2401;
        QTest::newRow("247 red is level 7") << QColor(247, 0, 0) << false << 0xE000;
        QTest::newRow("255 red is level 7") << QColor(255, 0, 0) << false << 0xE000;
        // 216 lies midway between 208 and 224, so it snaps down to 208 and is stored as level 6.
        QTest::newRow("216 is level 6") << QColor(216, 0, 0) << false << 0xC000;
        // 219 and 220 both snap to 224 on the grid, yet they must be stored differently. 219 is
        // exactly the display value of level 6 and keeps that level, while 220 becomes level 7.
        QTest::newRow("219 is level 6") << QColor(0, 219, 0) << false << 0x1800;
        QTest::newRow("220 is level 7") << QColor(0, 0, 220) << false << 0x0301;
        // Level 5 is binary 101: bit 9 set, bit 8 clear, bit 0 set, which is 0x0201. Priority adds
        // 0x0080, giving 0x0281.
        QTest::newRow("blue 5 with priority") << QColor(0, 0, 183) << true << 0x0281;
        // A QColor held as HSV has to be stored by its RGB values. White without priority leaves
        // bit 7 clear, hence 0xFF01 and not 0xFF81.
        QTest::newRow("hsv white") << QColor::fromHsv(0, 0, 255) << false << 0xFF01;
    }
    void setColourStoresLevels()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, priority);
        QFETCH(int, word);
        Palette palette;
        palette.setColour(3, colour, priority);
        QCOMPARE(palette.rawColour(3), ushort(word));
    }

    // Reading a colour and setting it again must be lossless, otherwise confirming an unchanged
    // entry would alter it. This covers the 512 combinations of three channels with eight levels,
    // and rests on display values such as 219 mapping back to their own level.
    void everyColourSurvivesSetColourOfItsOwnColour()
    {
        Palette palette;
        for (int w = 0; w < 512; ++w) {
            // Nine colour bits spread over their places in the word.
            const ushort word = ushort(((w >> 1) << 8) | (w & 1));
            palette.setRawColour(0, word);
            // A new spy in each round starts from a count of zero.
            QSignalSpy changed(&palette, &Palette::colourChanged);
            palette.setColour(0, palette.colour(0), false);
            QCOMPARE(palette.rawColour(0), word);
            QCOMPARE(changed.count(), 0);
        }
    }

    void setColourEmitsChangedThenEdited()
    {
        Palette palette;
        QList<QByteArray> order;
        // Separate spies count their own signals but can't show which came first, so both lambdas
        // append to one list.
        connect(&palette, &Palette::colourChanged, this, [&] { order << "changed"; });
        connect(&palette, &Palette::colourEdited, this, [&] { order << "edited"; });
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QSignalSpy edited(&palette, &Palette::colourEdited);

        // Red 219 is stored as level 6 but snaps to 224 for the signal; blue 250 snaps to 255,
        // level 7. The word is 0xC000 | 0x0300 | 0x0001 = 0xC301.
        palette.setColour(10, QColor(219, 0, 250, 7), false);
        QCOMPARE(order, (QList<QByteArray>{"changed", "edited"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 10);
        // The signal carries the snapped, opaque colour.
        QCOMPARE(changed.at(0).at(1).value<QColor>().rgba(), qRgba(224, 0, 255, 255));
        QCOMPARE(changed.at(0).at(2).toBool(), false);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toInt(), 10);
        // colourEdited carries the index, the word before and the word after, which is enough to
        // reverse the edit.
        QCOMPARE(edited.at(0).at(1).value<ushort>(), ushort(0));
        QCOMPARE(edited.at(0).at(2).value<ushort>(), ushort(0xC301));
    }

    // Whether something changed is decided on the resulting word, not on the colour passed in.
    // (250, 3, 3) snaps to (255, 0, 0), which is the 0xE000 already stored.
    void setColourWithSameWordIsSilent()
    {
        Palette palette;
        palette.setRawColour(2, 0xE000);
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QSignalSpy edited(&palette, &Palette::colourEdited);
        palette.setColour(2, QColor(250, 3, 3), false);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(edited.count(), 0);
    }

    void changingOnlyPriorityFlipsBitSeven()
    {
        Palette palette;
        palette.setRawColour(2, 0xE000);
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QSignalSpy edited(&palette, &Palette::colourEdited);
        palette.setColour(2, QColor(255, 0, 0), true);
        // 0xE000 | 0x0080. The RGB part is the same as before, yet the differing word is enough
        // for both signals.
        QCOMPARE(palette.rawColour(2), ushort(0xE080));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(2).toBool(), true);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(1).value<ushort>(), ushort(0xE000));
        QCOMPARE(edited.at(0).at(2).value<ushort>(), ushort(0xE080));
    }

    void fillEmitsForChangedEntriesOnly()
    {
        Palette palette;
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QSignalSpy edited(&palette, &Palette::colourEdited);
        // A new palette is already black, so filling it with black changes no word. The spies
        // therefore still stand at zero for the second fill.
        palette.fill(QColor(0, 0, 0), false);
        QCOMPARE(changed.count(), 0);

        palette.setRawColour(4, 0xE000);
        palette.setRawColour(200, 0xE000);
        palette.fill(QColor(255, 0, 0), false);
        // Entries 4 and 200 already hold 0xE000 and are skipped, which leaves 254 of 256.
        QCOMPARE(changed.count(), 254);
        QCOMPARE(edited.count(), 254);
        QCOMPARE(changed.first().at(0).toInt(), 0);
        // Signals arrive in ascending index order. With entry 4 skipped, the fifth signal, at
        // position 4, belongs to entry 5.
        QCOMPARE(changed.at(4).at(0).toInt(), 5);
        QCOMPARE(changed.last().at(0).toInt(), 255);
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(palette.rawColour(i), ushort(0xE000));
        }
    }

    // Sets a word so that views can follow without the change being reported as an edit:
    // colourChanged is emitted, colourEdited is not. A word equal to the stored one emits nothing.
    void applyRawColourEmitsChangedOnly()
    {
        Palette palette;
        palette.setTransparentIndex(9);
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QSignalSpy edited(&palette, &Palette::colourEdited);
        palette.applyRawColour(9, 0xE080);
        QCOMPARE(palette.rawColour(9), ushort(0xE080));
        QCOMPARE(changed.count(), 1);
        // Here the signal carries the display colour of the entry, so the transparent index 9
        // arrives with alpha 0. setColour differs, as its signal carries the snapped opaque
        // colour.
        QCOMPARE(changed.at(0).at(1).value<QColor>().rgba(), qRgba(255, 0, 0, 0));
        QCOMPARE(changed.at(0).at(2).toBool(), true);
        QCOMPARE(edited.count(), 0);

        palette.applyRawColour(9, 0xE080);
        QCOMPARE(changed.count(), 1);
    }

    // Code that uses these setters has to refresh its own views, since neither the colour signals
    // nor nameChanged will tell it that anything changed.
    void silentSettersEmitNothing()
    {
        Palette palette;
        Palette other;
        other.setStandardNext();
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QSignalSpy edited(&palette, &Palette::colourEdited);
        QSignalSpy named(&palette, &Palette::nameChanged);
        palette.setRawColour(1, 0x1234);
        palette.setTransparentIndex(3);
        palette.setId(QUuid::createUuid());
        palette.copyFrom(&other);
        palette.setStandardNext();
        QCOMPARE(changed.count() + edited.count() + named.count(), 0);
    }

    void setNameEmitsOnChangeOnly()
    {
        Palette palette;
        QSignalSpy named(&palette, &Palette::nameChanged);
        // The default name is set again, so this is no change and must not emit.
        palette.setName(QStringLiteral("untitled"));
        QCOMPARE(named.count(), 0);
        palette.setName(QStringLiteral("sky"));
        QCOMPARE(named.count(), 1);
        QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("sky"));
        QCOMPARE(palette.name(), QStringLiteral("sky"));
    }

    void copyFromKeepsNameIdAndTransparency()
    {
        Palette source;
        source.setStandardNext();
        // Bits 6-1 carry no colour, so only a copy of the raw words, not of the colours, brings
        // this value across.
        source.setRawColour(0, 0x007E);
        Palette palette;
        palette.setName(QStringLiteral("keep"));
        palette.setTransparentIndex(7);
        const QUuid id = palette.id();
        palette.copyFrom(&source);
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(palette.rawColour(i), source.rawColour(i));
        }
        QCOMPARE(palette.name(), QStringLiteral("keep"));
        QCOMPARE(palette.transparentIndex(), 7);
        QCOMPARE(palette.id(), id);
    }

    void standardNextWords_data()
    {
        // The index becomes the high byte, so its bits read as RRRGGGBB. In these rows bit 0, the
        // lowest blue bit, is set where the index has a nonzero blue part: 3 gives 0x0301, but 4
        // gives 0x0400.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("word");
        QTest::newRow("0") << 0 << 0x0000;
        QTest::newRow("1") << 1 << 0x0101;
        QTest::newRow("3") << 3 << 0x0301;
        QTest::newRow("4") << 4 << 0x0400;
        QTest::newRow("8") << 8 << 0x0800;
        QTest::newRow("0xE3") << 0xE3 << 0xE301;
        QTest::newRow("255") << 255 << 0xFF01;
    }
    void standardNextWords()
    {
        QFETCH(int, index);
        QFETCH(int, word);
        Palette palette;
        palette.setStandardNext();
        QCOMPARE(palette.rawColour(index), ushort(word));
    }

    void nearestIndexFindsExactOrClosest()
    {
        Palette palette;
        // The 256 entries are equally far away, and the lowest index wins the tie.
        QCOMPARE(palette.nearestIndex(QColor(100, 100, 100)), 0);

        palette.setStandardNext();
        // 0xE0 = red 7: (255, 0, 0); the closest to (250, 10, 5) as well.
        QCOMPARE(palette.nearestIndex(QColor(255, 0, 0)), 0xE0);
        QCOMPARE(palette.nearestIndex(QColor(250, 10, 5)), 0xE0);
        // Level 6 green, blue 3: 000 110 01 -> 0x19, (0, 219, 110).
        QCOMPARE(palette.nearestIndex(QColor(0, 219, 110)), 0x19);
    }

    void nearestIndexPrefersExactMatchOverTransparentEntry()
    {
        Palette palette;
        palette.setStandardNext();
        // Entries 0 and 1 are now both black. The lower index would normally win, but entry 0 is
        // transparent, so the opaque duplicate is preferred.
        palette.setRawColour(1, 0x0000);
        palette.setTransparentIndex(0);
        QCOMPARE(palette.nearestIndex(QColor(0, 0, 0)), 1);
        // 0x0101 is blue level 3, (0, 0, 110), so entry 0 is again the only exact match.
        // Transparency only ranks an entry lower among equals; it does not exclude it.
        palette.setRawColour(1, 0x0101);
        // No opaque black left: the transparent entry is still the closest.
        QCOMPARE(palette.nearestIndex(QColor(0, 0, 0)), 0);
    }

    void nearestIndexMatchesColoursOfOtherSpecs()
    {
        Palette palette;
        for (int i = 0; i < 256; ++i) {
            palette.setRawColour(i, 0xE000);
        }
        // 0x1C00 is green level 7, (0, 255, 0), among red entries. It is stored twice so that the
        // result also shows the lower index being chosen.
        palette.setRawColour(40, 0x1C00);
        palette.setRawColour(41, 0x1C00);
        // QColor's own equality also compares the colour model, so an HSV or CMYK green differs
        // from an RGB one. The search has to compare RGB values to find entry 40.
        QCOMPARE(palette.nearestIndex(QColor::fromHsv(120, 255, 255)), 40);
        QCOMPARE(palette.nearestIndex(QColor(0, 255, 0).toCmyk()), 40);
    }

    void outOfRangeIndicesAreIgnored()
    {
        Palette palette;
        // Index 300 must not make colour(300) transparent: the read below still expects opaque
        // black.
        palette.setTransparentIndex(300);
        QSignalSpy changed(&palette, &Palette::colourChanged);
        palette.setColour(256, QColor(255, 255, 255), true);
        palette.setColour(-1, QColor(255, 255, 255), true);
        palette.applyRawColour(1000, 0xFFFF);
        palette.setRawColour(-5, 0xFFFF);
        QCOMPARE(changed.count(), 0);
        // Reads outside 0..255 give the values of a black entry: word 0, opaque black, no
        // priority.
        QCOMPARE(palette.rawColour(256), ushort(0));
        QCOMPARE(palette.rawColour(-1), ushort(0));
        QCOMPARE(palette.colour(300).rgba(), qRgba(0, 0, 0, 255));
        QCOMPARE(palette.priority(-1), false);
        // setRawColour emits nothing even for valid indices, so the stored words are checked as
        // well as the signal count.
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(palette.rawColour(i), ushort(0));
        }
    }

    void exportWritesBigEndianWords_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("size");
        QTest::newRow("pal") << QStringLiteral("p.pal") << 512;
        QTest::newRow("nxp") << QStringLiteral("p.nxp") << 512;
        // The npl format has one extra byte after the 512 bytes of colour words. The extension is
        // matched without regard to case, as the next row shows.
        QTest::newRow("npl") << QStringLiteral("p.npl") << 513;
        QTest::newRow("upper-case NPL") << QStringLiteral("P.NPL") << 513;
    }
    void exportWritesBigEndianWords()
    {
        QFETCH(QString, fileName);
        QFETCH(int, size);
        QTemporaryDir dir;
        Palette palette;
        palette.setRawColour(0, 0xFFFF);
        palette.setRawColour(1, 0x1234);
        palette.setRawColour(255, 0xA5C3);
        const QString path = dir.filePath(fileName);
        QVERIFY(palette.exportData(path));
        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes.size(), size);
        // Three words, high byte first: 0xFFFF, 0x1234 and the untouched black entry 2.
        QCOMPARE(bytes.left(6), QByteArray::fromHex("ffff12340000"));
        // Word 255 starts at byte 255 * 2 = 510.
        QCOMPARE(bytes.mid(510, 2), QByteArray::fromHex("a5c3"));
        if (size == 513) {
            QCOMPARE(bytes.at(512), '\0');
        }
    }

    void importReadsBigEndianWords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ramp.nxp"));
        QVERIFY(writeFile(path, rampBytes()));
        Palette palette;
        palette.setName(QStringLiteral("keep"));
        palette.setTransparentIndex(4);
        QSignalSpy changed(&palette, &Palette::colourChanged);
        QVERIFY(palette.importData(path));
        QCOMPARE(palette.rawColour(0), ushort(0x0000));
        QCOMPARE(palette.rawColour(0x12), ushort(0x1212));
        QCOMPARE(palette.rawColour(255), ushort(0xFFFF));
        QCOMPARE(palette.name(), QStringLiteral("keep"));
        QCOMPARE(palette.transparentIndex(), 4);
        // Importing is silent, like setRawColour, and leaves name and transparent index alone.
        QCOMPARE(changed.count(), 0);

        const QString npl = dir.filePath(QStringLiteral("ramp.Npl"));
        // 2 + 510 + 1 = 513 bytes. The ramp's words have equal halves, so it is ab 01 that pins
        // down the byte order. The last byte is nonzero to show that it is accepted and does not
        // end up in entry 255.
        QVERIFY(writeFile(npl, QByteArray::fromHex("ab01") + QByteArray(510, '\0') + "\x07"));
        QVERIFY(palette.importData(npl));
        QCOMPARE(palette.rawColour(0), ushort(0xAB01));
        QCOMPARE(palette.rawColour(255), ushort(0));
    }

    void importRejectsWrongSize_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("size");
        QTest::newRow("513-byte pal") << QStringLiteral("x.pal") << 513;
        QTest::newRow("512-byte npl") << QStringLiteral("x.npl") << 512;
        QTest::newRow("truncated") << QStringLiteral("x.nxp") << 511;
        QTest::newRow("empty") << QStringLiteral("x.pal") << 0;
        // A size of -1 means that the file is not created at all.
        QTest::newRow("missing") << QStringLiteral("x.pal") << -1;
    }
    void importRejectsWrongSize()
    {
        QFETCH(QString, fileName);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        if (size >= 0) {
            QVERIFY(writeFile(path, QByteArray(size, '\x55')));
        }
        Palette palette;
        // Starting from the standard colours and not from black makes it visible if a failed
        // import cleared or partly overwrote the entries.
        palette.setStandardNext();
        QVERIFY(!palette.importData(path));
        Palette standard;
        standard.setStandardNext();
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(palette.rawColour(i), standard.rawColour(i));
        }
    }

    void exportThenImportRestoresEveryWord()
    {
        QTemporaryDir dir;
        Palette palette;
        for (int i = 0; i < 256; ++i) {
            // i * 257 puts i in both bytes, and the XOR then varies the pattern: i = 1 gives
            // 0x0101 ^ 0x5A7E = 0x5B7F. The largest product is 65535, so the value fits a ushort.
            // Bits without colour meaning are included and must survive the round trip.
            palette.setRawColour(i, ushort(i * 257 ^ 0x5A7E));
        }
        palette.setRawColour(3, 0x007E);
        for (const QString& name : {QStringLiteral("a.pal"), QStringLiteral("a.npl")}) {
            const QString path = dir.filePath(name);
            QVERIFY(palette.exportData(path));
            Palette copy;
            QVERIFY(copy.importData(path));
            for (int i = 0; i < 256; ++i) {
                QCOMPARE(copy.rawColour(i), palette.rawColour(i));
            }
        }
    }

    void failedExportLeavesExistingFileAlone()
    {
        QTemporaryDir dir;
        Palette palette;
        palette.setStandardNext();
        // Export does not create missing folders; it reports failure.
        QVERIFY(!palette.exportData(dir.filePath(QStringLiteral("missing/folder/p.pal"))));

        const QString path = dir.filePath(QStringLiteral("old.pal"));
        QVERIFY(writeFile(path, "old"));
        // Without write permission on the folder no new file can be created in it, though on
        // Unix-like systems an existing file could still be opened for writing.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        // The result is kept and checked later, because a failing check here would leave the slot
        // with the folder still read-only, and the temporary directory could then not be removed.
        const bool written = palette.exportData(path);
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Root is not bound by folder permissions, so the export can succeed and there is no
        // failure to examine.
        if (written) {
            QSKIP("the folder stays writable here (running as root)");
        }
        QCOMPARE(readFile(path), QByteArray("old"));
    }

    void exportToDirectoryNamesFileAfterPalette()
    {
        QTemporaryDir dir;
        Palette palette;
        palette.setName(QStringLiteral("sky"));
        palette.setRawColour(0, 0xBEEF);
        QVERIFY(palette.exportToDirectory(dir.path()));
        // The file name is the palette name plus "_palette.bin", and the content is the plain 512
        // bytes without the extra npl byte.
        const QByteArray bytes = readFile(dir.filePath(QStringLiteral("sky_palette.bin")));
        QCOMPARE(bytes.size(), 512);
        QCOMPARE(bytes.left(2), QByteArray::fromHex("beef"));
    }

    void exportToDirectoryStaysInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Path separators and line breaks become underscores, as do the leading dots and a leading
        // colon in these rows, since Qt reads paths starting with a colon as resources. Dots and
        // colons further inside are kept. For "..", two underscores meet the one in
        // "_palette.bin", hence three.
        QTest::newRow("empty") << QString() << QStringLiteral("untitled_palette.bin");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("___palette.bin");
        QTest::newRow("parent path")
            << QStringLiteral("../x") << QStringLiteral("___x_palette.bin");
        QTest::newRow("absolute") << QStringLiteral("/tmp/x")
                                  << QStringLiteral("_tmp_x_palette.bin");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a_b_palette.bin");
        QTest::newRow("inner dots stay")
            << QStringLiteral("a..b.c") << QStringLiteral("a..b.c_palette.bin");
        QTest::newRow("newline") << QStringLiteral("a\nb") << QStringLiteral("a_b_palette.bin");
        QTest::newRow("resource prefix")
            << QStringLiteral(":x") << QStringLiteral("_x_palette.bin");
        QTest::newRow("inner colon stays")
            << QStringLiteral("a:b") << QStringLiteral("a:b_palette.bin");
    }
    void exportToDirectoryStaysInFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir parent;
        // The target is a subfolder, so a name that climbs one level up would leave its file in
        // the parent, where the last check would find it.
        const QString folder = parent.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        Palette palette;
        palette.setName(name);
        QVERIFY(palette.exportToDirectory(folder));
        // Comparing the whole listing also rules out leftover temporary files beside the exported
        // one.
        QCOMPARE(filesIn(folder), QStringList{file});
        QCOMPARE(filesIn(parent.path()), QStringList{QStringLiteral("out")});
    }
};

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
