/*
 * Stores 256 colour words and converts them to and from QColor and palette files. A colour coming
 * in is reduced per channel to one of eight levels and packed into a word; a word going out is
 * unpacked and looked up in levelValues. setColour emits colourChanged and colourEdited,
 * applyRawColour emits colourChanged alone, and copyFrom, setStandardNext and importData emit
 * neither.
 */
#include "model/palette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace {

constexpr std::array<int, 17> gridValues = {0,   16,  32,  48,  64,  80,  96,  112, 128,
                                            144, 160, 176, 192, 208, 224, 240, 255};

// ceil(level / 7 * 255) for the eight Next levels.
constexpr std::array<int, 8> levelValues = {0, 37, 73, 110, 146, 183, 219, 255};

constexpr int paletteFileSize = Palette::Size * 2;

bool inRange(int index)
{
    return index >= 0 && index < Palette::Size;
}

// Snapping works on the constant table, so it is safe even from other static initialisers.
int snapChannel(int x)
{
    // Clamping first keeps i within 0-15, so both table reads stay in bounds.
    x = qBound(0, x, 255);
    const int i = x / 16;
    const int lower = gridValues[i];
    const int upper = gridValues[qMin(16, i + 1)];
    // A tie takes the lower value: 8 gives 0 and 9 gives 16. The last step is only 15 wide, so 247
    // gives 240 and 248 gives 255.
    return (x - lower) > (upper - x) ? upper : lower;
}

// The Next level of a channel value. The 6/7 boundary sits between 219 and 220 so that the
// display value of level 6 (219) maps back to level 6 instead of snapping up into level 7.
int channelLevel(int x)
{
    if (x <= 219) {
        // Values 217-219 snap to 224, and 224 >> 5 is 7, so qMin holds them at level 6. Lower
        // levels need no help: 110 snaps to 112, and 112 >> 5 is 3.
        return qMin(6, snapChannel(x) >> 5);
    }
    return 7;
}

bool isNplFile(const QString& fileName)
{
    return fileName.toLower().endsWith(QLatin1String(".npl"));
}

// An asset name as one visible file-name component: no separators, no control characters
// and no leading dot.
QString safeFileComponent(const QString& name)
{
    // "../x" becomes "___x": the slash is replaced first, then the run of leading dots. Dots
    // further in are kept.
    QString safe = name;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    for (int i = 0; i < safe.size() && safe.at(i) == QLatin1Char('.'); ++i) {
        safe[i] = QLatin1Char('_');
    }
    return safe.isEmpty() ? QStringLiteral("untitled") : safe;
}

} // namespace

const QList<int> Palette::channelGrid(gridValues.begin(), gridValues.end());

Palette::Palette(QObject* parent)
    : QObject(parent)
{}

Palette::~Palette() = default;

QColor Palette::colour(int index) const
{
    const ushort word = rawColour(index);
    const int red = (word >> 13) & 0x07;
    const int green = (word >> 10) & 0x07;
    // Bits 9-8 hold the upper two blue bits and bit 0 the lowest: 0x0201 gives 2 * 2 + 1 = 5.
    const int blue = ((word >> 8) & 0x03) * 2 + (word & 0x01);
    // The range check matters for index -1, which equals m_transparentIndex when no entry is
    // transparent but must still read as opaque.
    const int alpha = (inRange(index) && index == m_transparentIndex) ? 0 : 255;
    return QColor(levelValues[red], levelValues[green], levelValues[blue], alpha);
}

QList<QColor> Palette::colours() const
{
    QList<QColor> list;
    list.reserve(Size);
    for (int i = 0; i < Size; ++i) {
        list.append(colour(i));
    }
    return list;
}

QList<QRgb> Palette::colorTable() const
{
    QList<QRgb> table;
    table.reserve(Size);
    for (int i = 0; i < Size; ++i) {
        table.append(colour(i).rgb());
    }
    return table;
}

ushort Palette::rawColour(int index) const
{
    return inRange(index) ? m_colours[index] : 0;
}

void Palette::setRawColour(int index, ushort word)
{
    if (inRange(index)) {
        m_colours[index] = word;
    }
}

bool Palette::priority(int index) const
{
    return (rawColour(index) & 0x80) != 0;
}

void Palette::applyRawColour(int index, ushort word)
{
    if (!inRange(index) || m_colours[index] == word) {
        return;
    }
    m_colours[index] = word;
    emit colourChanged(index, colour(index), (word & 0x80) != 0);
}

void Palette::setName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged(m_name);
}

void Palette::setColour(int index, const QColor& colour, bool priority)
{
    if (!inRange(index)) {
        return;
    }
    const QColor rgb = colour.toRgb();
    const int red = channelLevel(rgb.red());
    const int green = channelLevel(rgb.green());
    const int blue = channelLevel(rgb.blue());
    const ushort word =
        ushort(red * 8192 + green * 1024 + (blue / 2) * 256 + (priority ? 128 : 0) + (blue % 2));
    const ushort before = m_colours[index];
    // Words are compared, not colours, so a change too small to reach another level emits neither
    // signal.
    if (word == before) {
        return;
    }
    m_colours[index] = word;
    emit colourChanged(index, snapColour(rgb), priority);
    emit colourEdited(index, before, word);
}

void Palette::fill(const QColor& colour, bool priority)
{
    for (int i = 0; i < Size; ++i) {
        setColour(i, colour, priority);
    }
}

void Palette::copyFrom(const Palette* other)
{
    if (other) {
        m_colours = other->m_colours;
    }
}

void Palette::setStandardNext()
{
    for (int i = 0; i < Size; ++i) {
        // The high byte is the index itself, and the low blue bit is set whenever either upper
        // blue bit is. Index 3 gives 0x0301, blue level 7; index 4 gives 0x0400, green level 1 and
        // no blue.
        m_colours[i] = ushort(i * 256 + (i % 4 != 0 ? 1 : 0));
    }
}

int Palette::nearestIndex(const QColor& colour) const
{
    const QColor query = colour.toRgb();
    const QRgb target = query.rgba();
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < Size; ++i) {
        const QColor entry = this->colour(i);
        // An entry with the right RGB but another alpha does not end the search, since a later one
        // may match in full.
        if (entry.rgba() == target) {
            return i;
        }
        const int dr = entry.red() - query.red();
        const int dg = entry.green() - query.green();
        const int db = entry.blue() - query.blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Snaps to the 16-wide grid, not to the display values of the levels: 110 becomes 112. The result
// is opaque whatever alpha came in.
QColor Palette::snapColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return QColor(snapChannel(rgb.red()), snapChannel(rgb.green()), snapChannel(rgb.blue()));
}

// Palette file: the 256 words from entry 0, each high byte first (512 bytes).
// A ".npl" file has one extra 0 byte at the end (513 bytes).
bool Palette::exportData(const QString& fileName) const
{
    QByteArray bytes;
    bytes.reserve(paletteFileSize + 1);
    for (ushort word : m_colours) {
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    }
    if (isNplFile(fileName)) {
        bytes.append('\0');
    }

    // QSaveFile writes to a temporary file and replaces the target only in commit().
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool Palette::exportToDirectory(const QString& directory) const
{
    const QString fileName = safeFileComponent(m_name) + QStringLiteral("_palette.bin");
    return exportData(QDir(directory).filePath(fileName));
}

bool Palette::importData(const QString& fileName)
{
    const qint64 expected = isNplFile(fileName) ? paletteFileSize + 1 : paletteFileSize;
    if (QFileInfo(fileName).size() != expected) {
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Asking for one byte more than expected reveals a file that has grown since the size check.
    const QByteArray bytes = file.read(expected + 1);
    if (bytes.size() != expected) {
        return false;
    }
    for (int i = 0; i < Size; ++i) {
        // The uchar casts stop a byte of 0x80 or more from being sign-extended where char is
        // signed, which would fill the high byte with ones. The extra byte of a ".npl" file is not
        // looked at.
        m_colours[i] = ushort((uchar(bytes[2 * i]) << 8) | uchar(bytes[2 * i + 1]));
    }
    return true;
}
