/*
 * Edits a bank of sprites held as one tall indexed image, where the number of sprites follows from
 * the height alone. Pixel edits copy 16-byte rows in place, while adding, importing and deleting
 * swap in a taller or shorter sheet. Private helpers change the pixels without a signal, and their
 * callers announce the result. Deleting or moving a sprite also renumbers the cells of the bank's
 * animations, so sheet and animations have to change together. Colours sit only in the sheet's
 * colour table, which is refreshed from the bound palette when that changes or the sheet is
 * replaced.
 */
#include "model/spritebank.h"

#include "model/animationcells.h"
#include "model/assetfile.h"
#include "model/imageslicer.h"
#include "model/nximage.h"
#include "model/palette.h"
#include "model/spriteanim.h"

#include <QFile>
#include <QtDebug>

#include <cstring>

namespace {

constexpr int S = SpriteBank::spriteSize;

// The sheet as the bank keeps it (16 wide, whole sprites, 8-bit indices), or a null image when
// `image` cannot be one.
QImage normalisedSheet(const QImage& image)
{
    // A height of 40 would leave 8 rows after two sprites, which count() would round away, so only
    // multiples of 16 pass.
    if (image.width() != S || image.height() < S || image.height() % S != 0) {
        return {};
    }
    if (image.format() == QImage::Format_Indexed8) {
        return image;
    }
    if (image.format() != QImage::Format_Grayscale8) {
        return {};
    }
    // A sheet without colours comes back from PNG as grey levels, which are its indices.
    return NxImage::greyToIndexed(image);
}

// One byte per pixel of a 16 x 16 image is what a sprite is written from.
bool isSpriteImage(const QImage& image)
{
    return image.size() == QSize(S, S) && (image.format() == QImage::Format_Indexed8 ||
                                           image.format() == QImage::Format_Grayscale8);
}

// Overwrites sprite `to` with sprite `from`; both must lie in the sheet, as nothing is checked
// here. Copying 2 to 5 puts rows 32-47 over rows 80-95.
void copyRows(QImage& sheet, int from, int to)
{
    for (int y = 0; y < S; ++y) {
        std::memcpy(sheet.scanLine(to * S + y), sheet.constScanLine(from * S + y), S);
    }
}

} // namespace

SpriteBank::SpriteBank(Brimlark::Sprite depth, QObject* parent)
    : QObject(parent)
    , m_depth(depth)
    , m_sheet(S, S, QImage::Format_Indexed8)
{
    m_sheet.setColorTable({});
    // The first sprite exists from the start because a bank may not be empty, and its fresh memory
    // has to be set to index 0.
    m_sheet.fill(0);
}

SpriteBank::~SpriteBank() = default;

void SpriteBank::setPalette(QPointer<Palette> palette)
{
    // Dropping the old connection first stops a replaced palette from recolouring the sheet, and
    // keeps binding the same palette twice from connecting twice.
    if (m_palette) {
        disconnect(m_palette, &Palette::colourChanged, this, &SpriteBank::updateColour);
    }
    m_palette = palette;
    // An unbound bank keeps the colours it showed last.
    if (!m_palette) {
        return;
    }
    connect(m_palette, &Palette::colourChanged, this, &SpriteBank::updateColour);
    applyPaletteColours();
}

// The arguments are ignored: whichever entry changed, the whole table is taken again.
void SpriteBank::updateColour(int, QColor, bool)
{
    applyPaletteColours();
}

void SpriteBank::applyPaletteColours()
{
    if (m_palette) {
        m_sheet.setColorTable(m_palette->colorTable());
    }
}

bool SpriteBank::setSheet(const QImage& sheet)
{
    const QImage taken = normalisedSheet(sheet);
    if (taken.isNull()) {
        qWarning() << "Sprite sheet refused:" << sheet.size() << sheet.format();
        return false;
    }
    m_sheet = taken;
    // A bound palette overrides the colours the new sheet brought along; without a palette those
    // stay.
    applyPaletteColours();
    return true;
}

QImage SpriteBank::spriteImage(int index, bool rotate, bool flip, bool mirror) const
{
    QImage sprite;
    if (contains(index)) {
        sprite = m_sheet.copy(0, index * S, S, S);
    } else {
        sprite = QImage(S, S, QImage::Format_Indexed8);
        sprite.setColorTable(m_sheet.colorTable());
        sprite.fill(0);
    }
    return NxImage::transform(sprite, rotate, flip, mirror);
}

QImage SpriteBank::render(int index, int paletteOffset, bool rotate, bool flip, bool mirror) const
{
    if (!contains(index)) {
        return {};
    }
    const QList<QRgb> table = m_sheet.colorTable();
    const bool fourBit = m_depth == Brimlark::FourBit;
    QImage out(S, S, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < S; ++y) {
        const uchar* line = m_sheet.constScanLine(index * S + y);
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < S; ++x) {
            int p = line[x];
            // At 4 bits only the low nibble decides: the default transparency 227 has low nibble
            // 3, so pixels 3, 19 and 35 are all clear. At 8 bits only 227 itself is.
            const bool clear = fourBit ? (p & 15) == (m_transparency & 15) : p == m_transparency;
            if (clear) {
                continue;
            }
            if (fourBit) {
                // The placement's offset replaces the stored high nibble: offset 2 and pixel 21
                // (low nibble 5) give entry 37. At 8 bits the offset has no effect.
                p = (paletteOffset & 15) * 16 + (p & 15);
            }
            // The table may be shorter than 256 entries, and is empty in a new bank without a
            // palette; pixels beyond it stay clear. The others are forced opaque whatever alpha
            // the table holds.
            if (p < table.size()) {
                target[x] = table.at(p) | 0xff000000u;
            }
        }
    }
    return NxImage::transform(out, rotate, flip, mirror);
}

void SpriteBank::setImage(int index, QImage image)
{
    if (!contains(index) || !isSpriteImage(image)) {
        return;
    }
    writeSprite(index, image);
    emit imageChanged(index);
}

// Copies raw indices and ignores the image's own colour table. The caller must have checked the
// index and the 16 x 16, 8-bit shape, and must emit the signals.
void SpriteBank::writeSprite(int index, const QImage& image)
{
    for (int y = 0; y < S; ++y) {
        std::memcpy(m_sheet.scanLine(index * S + y), image.constScanLine(y), S);
    }
}

void SpriteBank::setRemappedImage(int index, const QImage& image)
{
    // Without a palette there is nothing to map the colours to.
    if (!contains(index) || !m_palette) {
        return;
    }
    NxImage snapped;
    snapped.setImage(image);
    // Whatever shape the mapped image has, setImage checks it again and emits the change, so a
    // picture of another size alters nothing.
    const QImage mapped = snapped.quantise(m_palette);
    if (!mapped.isNull()) {
        setImage(index, mapped);
    }
}

// Existing sprites keep their rows and therefore their numbers. Growing three sprites by two goes
// from 48 to 80 rows, with rows 48-79 blank. On failure the old sheet is still in place, and the
// caller announces the new count.
bool SpriteBank::grow(int extra)
{
    QImage grown(S, m_sheet.height() + extra * S, QImage::Format_Indexed8);
    if (grown.isNull()) {
        return false;
    }
    grown.setColorTable(m_sheet.colorTable());
    grown.fill(0);
    for (int y = 0; y < m_sheet.height(); ++y) {
        std::memcpy(grown.scanLine(y), m_sheet.constScanLine(y), S);
    }
    m_sheet = grown;
    return true;
}

void SpriteBank::addSprite(bool emitSignal)
{
    if (grow(1) && emitSignal) {
        emit countChanged();
    }
}

void SpriteBank::deleteSprite(int index)
{
    // The last remaining sprite is blanked instead of removed, which keeps count() at 1 and leaves
    // cells naming sprite 0 valid.
    if (count() == 1 && index == 0) {
        m_sheet.fill(0);
        return;
    }
    if (!contains(index)) {
        return;
    }
    QImage smaller(S, m_sheet.height() - S, QImage::Format_Indexed8);
    smaller.setColorTable(m_sheet.colorTable());
    // `target` falls one behind once the deleted sprite is skipped: deleting 1 of four puts
    // sprites 0, 2 and 3 at 0, 1 and 2. That fills every row of the smaller sheet, so it needs no
    // clearing beforehand.
    for (int sprite = 0, target = 0; sprite < count(); ++sprite) {
        if (sprite == index) {
            continue;
        }
        for (int y = 0; y < S; ++y) {
            std::memcpy(smaller.scanLine(target * S + y), m_sheet.constScanLine(sprite * S + y), S);
        }
        ++target;
    }
    for (const auto& animation : animations()) {
        animation->indexRemoved(index);
    }
    // Swapped in before the signals, so a directly connected slot already reads the new count and
    // pixels.
    m_sheet = smaller;
    emit spriteDeleted(index);
    emit countChanged();
}

void SpriteBank::clearSprite(int index)
{
    if (!contains(index)) {
        return;
    }
    for (int y = 0; y < S; ++y) {
        // Blank means index 0, which differs from the default transparent index, so a cleared
        // sprite still draws in colour 0.
        std::memset(m_sheet.scanLine(index * S + y), 0, S);
    }
    emit imageChanged(index);
}

void SpriteBank::copySprite(int from, int to)
{
    if (!contains(from) || !contains(to)) {
        return;
    }
    copyRows(m_sheet, from, to);
    emit imageChanged(to);
    emit imageChanged(from);
}

// Shifts the sprites between the two places by one to close the gap, so the others keep their
// relative order. Moving 1 to 3 puts 2 at 1 and 3 at 2, then the old 1 at 3.
void SpriteBank::moveSprite(int from, int to)
{
    if (!contains(from) || !contains(to) || from == to) {
        return;
    }
    // Saved first because the first pass of the loop overwrites this sprite.
    const QImage kept = m_sheet.copy(0, from * S, S, S);
    const int step = from > to ? -1 : 1;
    for (int i = from; i != to; i += step) {
        copyRows(m_sheet, i + step, i);
        emit imageChanged(i);
        emit spriteSwapped(i, i + step);
    }
    writeSprite(to, kept);
    emit imageChanged(to);
    emit spriteSwapped(to, from);

    // The animations keep showing the same sprites, as the maps' placed sprites do.
    const int low = qMin(from, to);
    const int high = qMax(from, to);
    for (const auto& animation : animations()) {
        // Cells follow the same shift: for a move from 1 to 3, cells naming 1 become 3, 2 becomes
        // 1 and 3 becomes 2, while 0 and 4 stay. In the other direction `step` is -1, so the
        // sprites between go up by one.
        remapCellIndices(animation, [=](int sprite) {
            if (sprite == from) {
                return to;
            }
            return sprite >= low && sprite <= high ? sprite - step : sprite;
        });
    }
    emit spriteMoved(from, to);
}

void SpriteBank::beginStructureChange()
{
    emit structureAboutToChange();
}

void SpriteBank::endStructureChange(const QString& text)
{
    emit structureChanged(text);
}

// ".spr": sprites in index order, each 16 rows of 16 bytes from the top, one byte per pixel
// holding its index; no header, so a file is 256 bytes per sprite in both depths.
bool SpriteBank::exportData(const QString& path) const
{
    QByteArray bytes;
    bytes.reserve(m_sheet.height() * S);
    for (int y = 0; y < m_sheet.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(m_sheet.constScanLine(y)), S);
    }
    return AssetFile::write(path, bytes);
}

bool SpriteBank::importData(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A trailing partial sprite is dropped: 1000 bytes give 3 sprites and leave 232 bytes unread.
    const qint64 sprites = file.size() / spriteBytes;
    // The limit covers the sprites already present, and is tested in 64 bits before the number is
    // narrowed to int.
    if (sprites > maxImportCount - count()) {
        qWarning() << "Too many sprites in" << path;
        return false;
    }
    const int added = int(sprites);
    if (added == 0) {
        return true;
    }
    const QByteArray bytes = file.read(qint64(added) * spriteBytes);
    // A short read is refused before the sheet is touched.
    if (bytes.size() != added * spriteBytes) {
        return false;
    }
    const int first = count();
    if (!grow(added)) {
        return false;
    }
    for (int y = 0; y < added * S; ++y) {
        std::memcpy(m_sheet.scanLine(first * S + y), bytes.constData() + y * S, S);
    }
    // One growth and one count change keep a large file linear for the bank and its views.
    emit countChanged();
    for (int i = first; i < count(); ++i) {
        emit imageChanged(i);
    }
    return true;
}

int SpriteBank::importImage(const QString& path)
{
    NxImage source;
    if (!source.load(path) || m_sheet.format() != QImage::Format_Indexed8) {
        qInfo("Failed to load image");
        return -1;
    }
    const QImage mapped = m_palette ? source.quantise(m_palette) : QImage();
    if (mapped.isNull()) {
        qInfo("Could not remap colours");
        return -1;
    }
    // Pixels beyond the last whole cell are left out: a 40 x 35 image gives two columns and two
    // rows.
    const int columns = mapped.width() / S;
    const int rows = mapped.height() / S;
    if (columns * rows > maxImportCount - count()) {
        qInfo("Failed to load image");
        return -1;
    }
    const int first = count();
    if (!grow(columns * rows)) {
        qInfo("Failed to load image");
        return -1;
    }
    int index = first;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column, ++index) {
            // Cells are numbered left to right, then down, so with two columns the second row
            // starts at first + 2.
            writeSprite(index, mapped.copy(column * S, row * S, S, S));
            emit imageChanged(index);
        }
    }
    emit countChanged();
    return count();
}

int SpriteBank::importSlicedImage(const QString& path)
{
    QImage image;
    if (!image.load(path)) {
        return 0;
    }
    ImageSlicer slicer(image);
    const int sprites = slicer.sliceSprites(S);
    if (sprites <= 0 || sprites > maxImportCount) {
        return 0;
    }
    // Every slice is checked before the first write, so one bad slice leaves the bank as it was.
    for (int i = 0; i < sprites; ++i) {
        if (!isSpriteImage(slicer.tileImage(i))) {
            return 0;
        }
    }
    // The first slice replaces sprite 0, the others are appended.
    writeSprite(0, slicer.tileImage(0));
    emit imageChanged(0);
    if (sprites > 1) {
        if (!grow(sprites - 1)) {
            // Sprite 0 has already been replaced by now, so one sprite is reported; the palette is
            // not changed.
            return 1;
        }
        emit countChanged();
        for (int i = 1; i < sprites; ++i) {
            // Slice i lands at sprite i, which matches the appended rows only if the bank held a
            // single sprite before.
            writeSprite(i, slicer.tileImage(i));
            emit imageChanged(i);
        }
    }
    if (m_palette) {
        // The sprites store indices into the slicer's table, so its colours must go to the same
        // palette slots for the sprites to look like the image.
        const QList<QRgb> colours = slicer.colorTable();
        for (int k = 0; k < colours.size() && k < Palette::Size; ++k) {
            m_palette->setColour(k, QColor::fromRgb(colours.at(k)), false);
        }
    }
    return sprites;
}

QList<QPointer<SpriteAnim>> SpriteBank::animations() const
{
    return m_animations.live();
}

QPointer<SpriteAnim> SpriteBank::addAnimation(const QUuid& id)
{
    // The bank as parent owns the animation, and is also how the animation finds its sprites.
    auto* animation = new SpriteAnim(this);
    // A stored id is kept unless it would hide another animation of the bank.
    if (!id.isNull() && !m_animations.value(id)) {
        animation->setId(id);
    }
    // The id is the key, so it has to be settled before the insertion.
    m_animations.insert(animation->id(), animation);
    return animation;
}

QPointer<SpriteAnim> SpriteBank::createAnimation()
{
    const QPointer<SpriteAnim> animation = addAnimation({});
    if (const QPointer<AnimationFrame> frame = animation->frame(0)) {
        frame->setIndex(0, 0, 0);
    }
    emit animationsChanged();
    return animation;
}

QPointer<SpriteAnim> SpriteBank::createAnimationWithId(const QUuid& id)
{
    const QPointer<SpriteAnim> animation = addAnimation(id);
    emit animationsChanged();
    return animation;
}

void SpriteBank::deleteAnimation(const QUuid& id)
{
    if (!m_animations.contains(id)) {
        return;
    }
    // Taken out of the collection before it is destroyed, so the lookup does not keep an entry for
    // it.
    delete m_animations.take(id).data();
    emit animationsChanged();
}

SpriteBank::State SpriteBank::state() const
{
    State state;
    // QImage shares its pixels until one side is written to, so the snapshot is cheap and later
    // edits leave it unchanged.
    state.sheet = m_sheet;
    for (const auto& animation : animations()) {
        state.animations.insert(animation->id(), animation->state());
    }
    return state;
}

void SpriteBank::restore(const SpriteBank::State& state)
{
    const QImage sheet = normalisedSheet(state.sheet);
    if (!sheet.isNull()) {
        m_sheet = sheet;
        // The sheet shows the palette as it is now, not as it was at the snapshot.
        applyPaletteColours();
    }
    for (const auto& animation : animations()) {
        // Only animations that still exist are restored, matched by id: those added since the
        // snapshot keep their state, and those deleted since are not recreated.
        const auto it = state.animations.constFind(animation->id());
        if (it != state.animations.cend()) {
            animation->setState(*it);
        }
    }
    // Sent without comparing counts, and before restored(), which closes the whole change.
    emit countChanged();
    emit restored();
}
