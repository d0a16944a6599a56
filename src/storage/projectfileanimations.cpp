// Block lists, sprite banks and the animation frames they share in "project.json"; a bank's
// sheet is its PNG entry.

#include "storage/projectfile.h"
#include "storage/projectfiledetail.h"

#include "model/animation.h"
#include "model/animationframe.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QSignalBlocker>

using namespace ProjectFile::Detail;

namespace {

const QString delayKey = QStringLiteral("delay");
const QString framesKey = QStringLiteral("frames");
const QString blockCellsKey = QStringLiteral("tileData");
const QString spriteCellsKey = QStringLiteral("anim");
const QString missingSpriteAnim = QStringLiteral("Project has a missing sprite anim");

// The cell object: {"index", "offset", "flip", "mirror", "rotate"}.
QJsonObject cellToJson(const AnimationFrame::Cell& cell)
{
    return {
        {QStringLiteral("index"), cell.index},   {QStringLiteral("offset"), cell.offset},
        {QStringLiteral("flip"), cell.flip},     {QStringLiteral("mirror"), cell.mirror},
        {QStringLiteral("rotate"), cell.rotate},
    };
}

AnimationFrame::Cell readCell(const QJsonObject& json)
{
    AnimationFrame::Cell cell;
    cell.index = intValue(json, QStringLiteral("index"), 0);
    cell.offset = intValue(json, QStringLiteral("offset"), 0);
    cell.flip = boolValue(json, QStringLiteral("flip"), false);
    cell.mirror = boolValue(json, QStringLiteral("mirror"), false);
    cell.rotate = boolValue(json, QStringLiteral("rotate"), false);
    return cell;
}

// The animation size an object gives; invalid when it is outside what an animation can hold.
QSize animationSize(const QJsonObject& json, int defaultSide)
{
    const QSize size(intValue(json, widthKey, defaultSide), intValue(json, heightKey, defaultSide));
    return Animation::isValidSize(size) ? size : QSize(-1, -1);
}

// {"id", "name", "width", "height", "delay", "frames"}: what both kinds of animation write.
QJsonObject animationToJson(Animation* animation, const QString& cellsKey)
{
    return {
        {idKey, braced(animation->id())},
        {nameKey, animation->name()},
        {widthKey, animation->size().width()},
        {heightKey, animation->size().height()},
        {delayKey, animation->delay()},
        {framesKey, ProjectFile::framesToJson(animation, cellsKey)},
    };
}

// A sprite sheet is 16 pixels wide and holds whole sprites, at least one.
bool isSheetSize(const QSize& size)
{
    constexpr int side = SpriteBank::spriteSize;
    return size.width() == side && size.height() >= side && size.height() % side == 0 &&
           size.height() / side <= SpriteBank::maxImportCount;
}

} // namespace

QJsonArray ProjectFile::framesToJson(Animation* animation, const QString& cellsKey)
{
    QJsonArray frames;
    for (int i = 0; i < animation->frameCount(); ++i) {
        const QPointer<AnimationFrame> frame = animation->frame(i);
        QJsonArray cells;
        for (const QList<AnimationFrame::Cell>& row : frame->cells()) {
            for (const AnimationFrame::Cell& cell : row) {
                cells.append(cellToJson(cell));
            }
        }
        frames.append(QJsonObject{{idKey, braced(frame->id())}, {cellsKey, cells}});
    }
    return frames;
}

void ProjectFile::readFrames(Animation* animation, const QJsonArray& frames,
                             const QString& cellsKey, bool readIds)
{
    FrameBudget budget;
    Detail::readFrames(animation, frames, cellsKey, readIds, &budget);
}

bool ProjectFile::Detail::readFrames(Animation* animation, const QJsonArray& frames,
                                     const QString& cellsKey, bool readIds, FrameBudget* budget)
{
    const QSize size = animation->size();
    const qint64 frameCells = qint64(size.width()) * size.height();
    for (const QJsonValue& element : frames) {
        const QJsonObject json = element.toObject();
        const QJsonArray cells = arrayValue(json, cellsKey);
        if (!budget->spend(qMax(qint64(0), frameCells - cells.size()))) {
            return false;
        }
        const QPointer<AnimationFrame> frame = animation->addFrame();
        if (readIds) {
            frame->setId(plainId(json, idKey));
        }
        // Cell k of the array is cell k of the grid counted row by row; extra ones are ignored.
        AnimationFrame::Grid grid(size.height(), QList<AnimationFrame::Cell>(size.width()));
        int k = 0;
        for (QList<AnimationFrame::Cell>& row : grid) {
            for (AnimationFrame::Cell& cell : row) {
                if (k < cells.size()) {
                    cell = readCell(cells.at(k).toObject());
                }
                ++k;
            }
        }
        // Nothing shows a frame that is being read; announced, each one would cost the
        // animation a search of its frame list, and a read of many frames quadratic time.
        const QSignalBlocker quiet(frame.data());
        frame->setCells(grid);
    }
    return true;
}

// {"id", "name", "width", "height", "delay", "type", "frames" with cells under "tileData"}
QJsonObject ProjectFile::tileAnimationToJson(TileAnimation* animation)
{
    QJsonObject json = animationToJson(animation, blockCellsKey);
    json.insert(QStringLiteral("type"), int(animation->mapObjectType()));
    return json;
}

// {"id", "name", "tiles": tile set id, "animations": [block animations]}
QJsonObject ProjectFile::blocksToJson(MapObjects* blocks)
{
    QJsonArray animations;
    for (const QPointer<TileAnimation>& animation : blocks->animations()) {
        if (animation) {
            animations.append(tileAnimationToJson(animation));
        }
    }
    const QPointer<TileSet> tileSet = blocks->tileSet();
    return {
        {idKey, braced(blocks->id())},
        {nameKey, blocks->name()},
        {QStringLiteral("tiles"), braced(tileSet ? tileSet->id() : QUuid())},
        {animationsKey, animations},
    };
}

void ProjectFile::readBlocks(Project* project, const QJsonObject& json)
{
    ReadBudget budget;
    Detail::readBlocks(project, json, &budget);
}

bool ProjectFile::Detail::readBlocks(Project* project, const QJsonObject& json, ReadBudget* budget)
{
    const QJsonArray animations = arrayValue(json, animationsKey);
    if (!budget->objects.spend(1, ObjectCost::BlockList) ||
        !budget->objects.spend(animations.size(), ObjectCost::Animation)) {
        return false;
    }
    auto* blocks = new MapObjects(project);
    blocks->setId(plainId(json, idKey));
    blocks->setName(stringValue(json, nameKey));
    blocks->setTileSet(project->tileSet(plainId(json, QStringLiteral("tiles"))));
    for (const QJsonValue& element : animations) {
        const QJsonObject animationJson = element.toObject();
        const QPointer<TileAnimation> animation = blocks->createAnimationWithId(
            plainId(animationJson, idKey), stringValue(animationJson, nameKey));
        // Block lists never fail a read: a size no animation can have reads as the default.
        const QSize size = animationSize(animationJson, 0);
        animation->setSize(size.isValid() ? size : QSize(0, 0));
        animation->setDelay(intValue(animationJson, delayKey, 0));
        // Only the known kinds of map object can be held; others read as the default.
        const int type = intValue(animationJson, QStringLiteral("type"), NormalObject);
        animation->setMapObjectType(type == HorizontalPlatform ? HorizontalPlatform : NormalObject);
        // Frames past the budget are dropped; the ones before stay.
        readFrames(animation, arrayValue(animationJson, framesKey), blockCellsKey, true,
                   &budget->frames);
    }
    project->addBlockList(blocks);
    return true;
}

// {"id", "name", "width", "height", "delay", "frames" with cells under "anim"}
QJsonObject ProjectFile::spriteAnimToJson(SpriteAnim* animation)
{
    return animationToJson(animation, spriteCellsKey);
}

// {"id", "name", "palette", "transparency", "depth", "offsets": [signed bytes],
//  "animations": [sprite animations]}; the sheet is the sprite entry.
QJsonObject ProjectFile::spriteBankToJson(SpriteBank* bank)
{
    QJsonArray offsets;
    for (const char offset : bank->offsets()) {
        offsets.append(int(qint8(offset)));
    }
    QJsonArray animations;
    for (const QPointer<SpriteAnim>& animation : bank->animations()) {
        if (animation) {
            animations.append(spriteAnimToJson(animation));
        }
    }
    return {
        {idKey, braced(bank->id())},
        {nameKey, bank->name()},
        {paletteKey, idOrEmpty(bank->palette())},
        {QStringLiteral("transparency"), bank->transparency()},
        {QStringLiteral("depth"), bank->depth()},
        {QStringLiteral("offsets"), offsets},
        {animationsKey, animations},
    };
}

bool ProjectFile::readSpriteBank(Project* project, const QJsonObject& json,
                                 const EntryReader& entries, QString* error)
{
    ReadBudget budget;
    return Detail::readSpriteBank(project, json, entries, error, &budget);
}

bool ProjectFile::Detail::readSpriteBank(Project* project, const QJsonObject& json,
                                         const EntryReader& entries, QString* error,
                                         ReadBudget* budget)
{
    // Only the two known depths can be held; others read as the default.
    const Brimlark::Sprite depth =
        intValue(json, QStringLiteral("depth"), Brimlark::EightBit) == Brimlark::FourBit
            ? Brimlark::FourBit
            : Brimlark::EightBit;
    const QUuid id = idFromJson(json.value(idKey));
    const QPointer<Palette> palette =
        project->palette(QUuid::fromString(stringValue(json, paletteKey)));

    // The sheet is decoded and checked before the bank and its animations are built.
    const QImage sheet = indexedPicture(entries(spriteEntryName(id)), isSheetSize,
                                        palette ? palette->colorTable() : QList<QRgb>());
    if (sheet.isNull()) {
        return fail(error, missingSpriteAnim);
    }
    const QJsonArray animations = arrayValue(json, animationsKey);
    if (!budget->objects.spend(1, ObjectCost::Asset) ||
        !budget->objects.spend(sheet.height() / SpriteBank::spriteSize, ObjectCost::Sprite) ||
        !budget->objects.spend(animations.size(), ObjectCost::Animation)) {
        return fail(error, invalidFile);
    }

    auto* bank = new SpriteBank(depth, project);
    bank->setId(id);
    bank->setName(stringValue(json, nameKey));
    bank->setTransparency(intValue(json, QStringLiteral("transparency"), -1));
    const QJsonArray offsetsJson = arrayValue(json, QStringLiteral("offsets"));
    if (!offsetsJson.isEmpty()) {
        QByteArray offsets;
        for (const QJsonValue& offset : offsetsJson) {
            offsets.append(char(offset.toInt(0) & 0xFF));
        }
        bank->setOffsets(offsets);
    }

    for (const QJsonValue& element : animations) {
        const QJsonObject animationJson = element.toObject();
        const QSize size = animationSize(animationJson, 1);
        if (!size.isValid()) {
            return fail(error, missingSpriteAnim);
        }
        const QPointer<SpriteAnim> animation =
            bank->createAnimationWithId(plainId(animationJson, idKey));
        animation->setName(stringValue(animationJson, nameKey));
        animation->setDelay(intValue(animationJson, delayKey, 0));
        animation->setSize(size);
        // The frame the animation was created with goes; the stored ones replace it, with new
        // frame ids.
        animation->clearFrames();
        if (!readFrames(animation, arrayValue(animationJson, framesKey), spriteCellsKey, false,
                        &budget->frames)) {
            return fail(error, missingSpriteAnim);
        }
    }

    bank->setPalette(palette);
    if (!bank->setSheet(sheet)) {
        return fail(error, missingSpriteAnim);
    }
    project->addSpriteBank(bank);
    return true;
}
