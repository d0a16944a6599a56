/*
 * Turns edits announced by a project's palettes, tile sets, sprite banks and animations into undo
 * commands, pushed on the stack found for the owner's id. Structural edits come as two signals:
 * the first stores the state before, the second takes it out and pairs it with the state after.
 * For animations the last known state is held instead, and each change signal compares against it.
 * Undo and redo write with m_applying set, which keeps the handlers from recording those writes,
 * and then refresh the held animation states.
 */
#include "model/editrecorder.h"

#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/palettecolourcommand.h"
#include "model/project.h"
#include "model/snapshotcommand.h"
#include "model/spriteanim.h"

#include <QTimer>
#include <QUndoStack>

#include <memory>
#include <utility>

namespace {

const QString editFramesText = QStringLiteral("Edit Frames");
// Each kind of animation gets its own command id; the structural edits further down pass -1
// instead.
constexpr int tileAnimationId = 1002;
constexpr int spriteAnimationId = 1003;
constexpr qint64 animationMergeWindow = 100;

using PlacedSprites = QList<Map::PlacedSprite>;
using RemovedHere = QList<QPair<int, Map::PlacedSprite>>;

// The placements a bank's sprite steps renumber: single sprites of that bank.
bool isSingleSpriteOf(const Map::PlacedSprite& placement, const QUuid& bank)
{
    // Placements of a whole animation, or with a negative sprite index, name no single sprite and
    // are never renumbered here.
    return placement.bank == bank && placement.animation.isNull() && placement.sprite >= 0;
}

// Where a move of sprite `from` to `to` puts sprite `index`, the way the bank shifts the
// sprites between the two.
int movedIndex(int index, int from, int to)
{
    // Moving 4 to 1 turns 4 into 1 and 1, 2, 3 into 2, 3, 4. Moving 1 to 4 turns 1 into 4 and 2,
    // 3, 4 into 1, 2, 3. Calling it with from and to swapped gives the inverse, which undoStep()
    // relies on.
    if (index == from)
        return to;
    if (from > to && index >= to && index < from)
        return index + 1;
    if (from < to && index > from && index <= to)
        return index - 1;
    return index;
}

// Does a step to a map's sprite list as the map does it when the bank announces the step;
// returns the placements it removed with their places in the list before.
RemovedHere doStep(PlacedSprites& sprites, const QUuid& bank, const EditRecorder::SpriteStep& step)
{
    RemovedHere removed;
    PlacedSprites kept;
    kept.reserve(sprites.size());
    // The input list stays unchanged until the loop is done, so i is the place before the step and
    // the removed entries come out in ascending order.
    for (int i = 0; i < sprites.size(); ++i) {
        Map::PlacedSprite placement = sprites.at(i);
        if (isSingleSpriteOf(placement, bank)) {
            if (step.kind == EditRecorder::SpriteStep::Move) {
                placement.sprite = movedIndex(placement.sprite, step.from, step.to);
            } else if (placement.sprite == step.from) {
                // Deleting sprite 2 from placements of sprites 1, 2, 5 records the middle one with
                // place 1 and leaves 1, 4. The removed placement keeps its sprite number 2 for its
                // return.
                removed.append({i, placement});
                continue;
            } else if (placement.sprite > step.from) {
                --placement.sprite;
            }
        }
        kept.append(placement);
    }
    sprites = kept;
    return removed;
}

// Takes a step back: the inverse renumbering, then the removed placements go back to their
// places (ascending, so every earlier one is back when a later one is inserted).
void undoStep(PlacedSprites& sprites, const QUuid& bank, const EditRecorder::SpriteStep& step,
              const RemovedHere& removed)
{
    if (step.kind == EditRecorder::SpriteStep::Move) {
        doStep(sprites, bank, {EditRecorder::SpriteStep::Move, step.to, step.from});
        return;
    }
    // This must come before the insertion: the returning placements already carry step.from and
    // would be raised as well. After the deletion of sprite 2, the list 1, 4 becomes 1, 5, and
    // then sprite 2 goes back in at place 1.
    for (Map::PlacedSprite& placement : sprites) {
        if (isSingleSpriteOf(placement, bank) && placement.sprite >= step.from)
            ++placement.sprite;
    }
    // The list may have become shorter since the deletion, so a place beyond its end is drawn back
    // to the end.
    for (const auto& [place, placement] : removed)
        sprites.insert(qBound(0, place, int(sprites.size())), placement);
}

// Gives a map a new sprite list; restore() tells the map's views.
void setPlacedSprites(Map* map, const PlacedSprites& sprites)
{
    if (map->sprites() == sprites)
        return;
    // Starting from the map's current state leaves everything but the sprite list as it is now.
    Map::State state = map->state();
    state.sprites = sprites;
    map->restore(state);
}

} // namespace

EditRecorder::EditRecorder(Project* project, std::function<QUndoStack*(const QUuid&)> stackFor,
                           QObject* parent)
    : QObject(parent)
    , m_project(project)
    , m_stackFor(std::move(stackFor))
{
    if (!project)
        return;
    // Objects the project already holds are tracked here; those created later come in through the
    // signals connected below.
    for (const QPointer<Palette>& palette : project->palettes())
        trackPalette(palette);
    for (const QPointer<TileSet>& tileSet : project->tileSets())
        trackTileSet(tileSet);
    for (const QPointer<MapObjects>& blocks : project->blockLists())
        trackBlocks(blocks);
    for (const QPointer<SpriteBank>& bank : project->spriteBanks())
        trackSprites(bank);

    connect(project, &Project::paletteCreated, this, &EditRecorder::trackPalette);
    connect(project, &Project::tilesetCreated, this, &EditRecorder::trackTileSet);
    connect(project, &Project::blocksCreated, this, &EditRecorder::trackBlocks);
    connect(project, &Project::spritesCreated, this, &EditRecorder::trackSprites);
}

EditRecorder::~EditRecorder() = default;

void EditRecorder::push(const QUuid& owner, QUndoCommand* command)
{
    // Owns the command until a stack takes it, so that it is deleted when the owner has no stack.
    std::unique_ptr<QUndoCommand> owned(command);
    QUndoStack* stack = m_stackFor ? m_stackFor(owner) : nullptr;
    // QUndoStack::push() calls the command's redo() at once, although the edit has already been
    // made. Callers therefore bring the held animation states up to date before they push.
    if (stack)
        stack->push(owned.release());
}

// Wraps a write for use by undo and redo: the returned function may be called long after the edit,
// so it holds guarded pointers and does nothing once the recorder or the edited object is gone.
template <typename Object, typename State>
std::function<void(const State&)>
EditRecorder::applier(Object* object, std::function<void(Object*, const State&)> write)
{
    QPointer<EditRecorder> recorder(this);
    QPointer<Object> target(object);
    return [recorder, target, write = std::move(write)](const State& state) {
        if (!recorder || !target)
            return;
        // The earlier value is put back rather than false, so that an inner write does not switch
        // recording on again while an outer one is still running.
        const bool wasApplying = std::exchange(recorder->m_applying, true);
        write(target.data(), state);
        recorder->m_applying = wasApplying;
        // The handlers ignored the changes just written. Without the refresh, the next animation
        // edit would take an outdated state as its "before".
        recorder->refreshAnimationStates();
    };
}

// The recorder is the timer's context, so a scan never runs after the recorder is gone, and
// the guard skips it when the owner went first.
template <typename Owner>
void EditRecorder::scanLater(Owner* owner, void (EditRecorder::*scan)(Owner*))
{
    // A zero timer fires once control returns to the event loop, after the code that emitted the
    // signal has finished. Several signals may queue several scans; the later ones find the
    // animations already tracked and skip them.
    QTimer::singleShot(0, this, [this, scan, guard = QPointer<Owner>(owner)] {
        if (guard)
            (this->*scan)(guard);
    });
}

// Palettes --------------------------------------------------------------------------------

void EditRecorder::trackPalette(QPointer<Palette> palette)
{
    if (!palette)
        return;
    Palette* edited = palette.data();
    // Capturing the raw pointer is enough, since Qt drops the connection when the palette is
    // destroyed.
    connect(edited, &Palette::colourEdited, this,
            [this, edited](int index, ushort before, ushort after) {
                colourEdited(edited, index, before, after);
            });
}

// Undo and redo of colour commands write through Palette::applyRawColour, which never
// emits colourEdited, so no applying check is needed here.
void EditRecorder::colourEdited(Palette* palette, int index, ushort before, ushort after)
{
    push(palette->id(), new PaletteColourCommand(palette, index, before, after));
}

// Tile sets -------------------------------------------------------------------------------

void EditRecorder::trackTileSet(QPointer<TileSet> tileSet)
{
    if (!tileSet)
        return;
    TileSet* set = tileSet.data();
    connect(set, &TileSet::structureAboutToChange, this, [this, set] {
        // Undo and redo restore the tile set themselves, and a state stored during that would
        // belong to no user edit.
        if (!m_applying)
            m_tileSetBefore.insert(set, captureTileSet(set));
    });
    connect(set, &TileSet::structureChanged, this,
            [this, set](const QString& text) { tileSetChanged(set, text); });
    // QObject emits destroyed from its own destructor, when the tile set part no longer exists, so
    // the pointer serves only as a key here. A leftover entry could otherwise be found by a new
    // set at the same address.
    connect(set, &QObject::destroyed, this, [this, set] { m_tileSetBefore.remove(set); });
}

EditRecorder::TileSetEdit EditRecorder::captureTileSet(TileSet* tileSet) const
{
    // Gathers all that a tile step can renumber: the tiles, the maps that use this set and the
    // animations of its block lists. Maps and animations are stored by id, so that applying the
    // edit looks them up afresh and holds no pointers to them.
    TileSetEdit edit;
    edit.tiles = tileSet->snapshot();
    if (m_project) {
        for (const QPointer<Map>& map : m_project->maps()) {
            if (map && map->tileSet() == tileSet)
                edit.maps.insert(map->id(), map->state());
        }
    }
    for (const QPointer<MapObjects>& blocks : tileSet->blockLists()) {
        if (!blocks)
            continue;
        for (const QPointer<TileAnimation>& animation : blocks->animations()) {
            if (animation)
                edit.animations.insert(animation->id(), animation->state());
        }
    }
    return edit;
}

void EditRecorder::tileSetChanged(TileSet* tileSet, const QString& text)
{
    if (m_applying || !m_tileSetBefore.contains(tileSet))
        return;
    // take() ends the pending edit: another structureChanged without a new structureAboutToChange
    // records nothing.
    TileSetEdit before = m_tileSetBefore.take(tileSet);
    TileSetEdit after = captureTileSet(tileSet);
    // Cells of animations can be renumbered without a signal, as remapCellIndices() does.
    // Refreshing here keeps that renumbering out of the next "Edit Frames" command.
    refreshAnimationStates();
    // Capturing this is covered by applier(), which checks that the recorder still exists before
    // it calls write.
    auto write = [this](TileSet* set, const TileSetEdit& edit) { applyTileSetEdit(set, edit); };
    push(tileSet->id(), new SnapshotCommand<TileSetEdit>(
                            text, std::move(before), std::move(after),
                            applier<TileSet, TileSetEdit>(tileSet, write), -1, QVariant(), -1));
}

// A tile step renumbers only the cells of the maps, so only the cells go back: placements
// and placed sprites made on the maps since stay as they are.
void EditRecorder::applyTileSetEdit(TileSet* tileSet, const TileSetEdit& edit)
{
    tileSet->restore(edit.tiles);
    if (m_project) {
        for (auto it = edit.maps.cbegin(); it != edit.maps.cend(); ++it) {
            // A map that has left the project since the edit is skipped.
            const QPointer<Map> map = m_project->map(it.key());
            if (!map)
                continue;
            Map::State state = map->state();
            // Unchanged maps keep their cached pictures.
            if (state.tileCells == it->tileCells && state.objectCells == it->objectCells)
                continue;
            state.tileCells = it->tileCells;
            state.objectCells = it->objectCells;
            map->restore(state);
        }
    }
    for (const QPointer<MapObjects>& blocks : tileSet->blockLists()) {
        if (!blocks)
            continue;
        for (const QPointer<TileAnimation>& animation : blocks->animations()) {
            if (!animation)
                continue;
            // An animation added since the capture has no stored state and keeps its cells.
            const auto stored = edit.animations.constFind(animation->id());
            if (stored != edit.animations.cend())
                animation->setState(*stored);
        }
    }
}

// Sprite banks ----------------------------------------------------------------------------

void EditRecorder::trackSprites(QPointer<SpriteBank> sprites)
{
    if (!sprites)
        return;
    SpriteBank* bank = sprites.data();
    // Animations the bank already has are tracked at once, later ones by a scan after
    // animationsChanged.
    trackNewSpriteAnimations(bank);
    connect(bank, &SpriteBank::animationsChanged, this,
            [this, bank] { scanLater(bank, &EditRecorder::trackNewSpriteAnimations); });
    connect(bank, &SpriteBank::structureAboutToChange, this,
            [this, bank] { spriteBankAboutToChange(bank); });
    connect(bank, &SpriteBank::spriteDeleted, this, [this, bank](int index) {
        const auto pending = m_spriteBankBefore.find(bank);
        // Steps count only between the two structure signals. They are kept in the order they
        // happen, because each index refers to the bank as the earlier steps left it. A deletion
        // has no target, so its index fills both fields.
        if (!m_applying && pending != m_spriteBankBefore.end())
            pending->steps.append({SpriteStep::Delete, index, index});
    });
    connect(bank, &SpriteBank::spriteMoved, this, [this, bank](int from, int to) {
        const auto pending = m_spriteBankBefore.find(bank);
        // A move onto its own place renumbers nothing and is left out.
        if (!m_applying && pending != m_spriteBankBefore.end() && from != to)
            pending->steps.append({SpriteStep::Move, from, to});
    });
    connect(bank, &SpriteBank::structureChanged, this,
            [this, bank](const QString& text) { spriteBankChanged(bank, text); });
    connect(bank, &QObject::destroyed, this, [this, bank] { m_spriteBankBefore.remove(bank); });
}

void EditRecorder::trackNewSpriteAnimations(SpriteBank* bank)
{
    for (const QPointer<SpriteAnim>& animation : bank->animations()) {
        if (animation && !m_spriteAnimationStates.contains(animation))
            trackSpriteAnimation(animation, bank->id());
    }
}

void EditRecorder::spriteBankAboutToChange(SpriteBank* bank)
{
    if (m_applying)
        return;
    PendingSpriteEdit pending;
    pending.bank = bank->state();
    if (m_project) {
        // Lists of all maps are taken, whether or not they show this bank; doStep() later picks
        // out the placements that matter.
        for (const QPointer<Map>& map : m_project->maps()) {
            if (map)
                pending.placements.insert(map->id(), map->sprites());
        }
    }
    m_spriteBankBefore.insert(bank, pending);
}

void EditRecorder::spriteBankChanged(SpriteBank* bank, const QString& text)
{
    if (m_applying || !m_spriteBankBefore.contains(bank))
        return;
    const PendingSpriteEdit pending = m_spriteBankBefore.take(bank);

    // The maps did the steps already; doing them again on the lists taken before tells
    // which placements each delete removed and where they stood.
    auto removed = std::make_shared<QList<RemovedSprites>>();
    // One entry per step, each holding the removed placements by map id. The index has to match
    // pending.steps, since undo reads both with the same i.
    removed->resize(pending.steps.size());
    for (auto it = pending.placements.cbegin(); it != pending.placements.cend(); ++it) {
        // The list is carried from step to step, so the places recorded for step i refer to the
        // list as steps 0 to i - 1 left it.
        PlacedSprites sprites = it.value();
        for (int i = 0; i < pending.steps.size(); ++i) {
            const RemovedHere gone = doStep(sprites, bank->id(), pending.steps.at(i));
            if (!gone.isEmpty())
                (*removed)[i].insert(it.key(), gone);
        }
    }

    // Both edits share one removed list through the shared pointer: what a redo writes into it is
    // what the next undo reads. The last field is the direction, true for taking the steps back.
    SpriteBankEdit before{pending.bank, pending.steps, removed, true};
    SpriteBankEdit after{bank->state(), pending.steps, removed, false};
    refreshAnimationStates();
    auto write = [this](SpriteBank* edited, const SpriteBankEdit& edit) {
        applySpriteBankEdit(edited, edit);
    };
    push(bank->id(), new SnapshotCommand<SpriteBankEdit>(
                         text, std::move(before), std::move(after),
                         applier<SpriteBank, SpriteBankEdit>(bank, write), -1, QVariant(), -1));
}

// The steps are taken back or done again on every map as it is now, so placements made on
// a map since the step are kept (and renumbered with the rest).
void EditRecorder::applySpriteBankEdit(SpriteBank* bank, const SpriteBankEdit& edit)
{
    // The bank goes back as a whole state, while the maps are only stepped. An edit without steps,
    // such as one that deletes and moves nothing, leaves the maps alone.
    bank->restore(edit.bank);
    if (!m_project || edit.steps.isEmpty())
        return;
    QList<RemovedSprites>& removed = *edit.removed;
    for (const QPointer<Map>& map : m_project->maps()) {
        if (!map)
            continue;
        PlacedSprites sprites = map->sprites();
        if (edit.reverse) {
            // The last step is taken back first, because each step's indices and places hold only
            // for the list right after the steps before it.
            for (int i = int(edit.steps.size()) - 1; i >= 0; --i)
                undoStep(sprites, bank->id(), edit.steps.at(i), removed.at(i).value(map->id()));
        } else {
            for (int i = 0; i < edit.steps.size(); ++i) {
                // Redo notes the removed placements anew, since the map may have gained or lost
                // some after the undo. A map that loses none now has its old entry dropped, or the
                // next undo would insert placements that were not removed.
                const RemovedHere gone = doStep(sprites, bank->id(), edit.steps.at(i));
                if (gone.isEmpty())
                    removed[i].remove(map->id());
                else
                    removed[i].insert(map->id(), gone);
            }
        }
        // The map is written once, after all steps, and not at all when its list comes out the
        // same.
        setPlacedSprites(map, sprites);
    }
}

// Block lists -----------------------------------------------------------------------------

void EditRecorder::trackBlocks(QPointer<MapObjects> blockList)
{
    if (!blockList)
        return;
    MapObjects* blocks = blockList.data();
    // As with sprite banks, present animations are tracked at once and later ones by a delayed
    // scan.
    trackNewBlockAnimations(blocks);
    connect(blocks, &MapObjects::animationsChanged, this,
            [this, blocks] { scanLater(blocks, &EditRecorder::trackNewBlockAnimations); });
}

void EditRecorder::trackNewBlockAnimations(MapObjects* blocks)
{
    for (const QPointer<TileAnimation>& animation : blocks->animations()) {
        // The check keeps an animation from being connected twice, as each scan goes through the
        // whole list.
        if (animation && !m_tileAnimationStates.contains(animation))
            trackTileAnimation(animation, blocks->id());
    }
}

// Animations ------------------------------------------------------------------------------

template <typename Animated>
void EditRecorder::connectAnimation(Animated* animation, const QUuid& owner,
                                    void (EditRecorder::*changed)(Animated*, const QUuid&))
{
    // One handler serves all four signals. When a single edit emits several, the first that finds
    // a difference records it and the rest meet an equal state. The owner's id is captured by
    // value, since the reference ends with this call.
    auto record = [this, animation, owner, changed] { (this->*changed)(animation, owner); };
    connect(animation, &Animation::frameChanged, this, record);
    connect(animation, &Animation::sizeChanged, this, record);
    connect(animation, &Animation::delayChanged, this, record);
    connect(animation, &Animation::contentChanged, this, record);
}

void EditRecorder::trackSpriteAnimation(SpriteAnim* animation, const QUuid& owner)
{
    // The state held from here on is the "before" of the first recorded edit. animationChanged()
    // ignores an animation without an entry.
    m_spriteAnimationStates.insert(animation, animation->state());
    connectAnimation<SpriteAnim>(animation, owner, &EditRecorder::spriteAnimationChanged);
    // Removing the entry also matters to refreshAnimationStates(), which calls state() on each
    // key.
    connect(animation, &QObject::destroyed, this,
            [this, animation] { m_spriteAnimationStates.remove(animation); });
}

void EditRecorder::trackTileAnimation(TileAnimation* animation, const QUuid& owner)
{
    m_tileAnimationStates.insert(animation, animation->state());
    connectAnimation<TileAnimation>(animation, owner, &EditRecorder::tileAnimationChanged);
    connect(animation, &QObject::destroyed, this,
            [this, animation] { m_tileAnimationStates.remove(animation); });
}

template <typename Animated, typename State>
void EditRecorder::animationChanged(Animated* animation, const QUuid& owner,
                                    QHash<Animated*, State>& states, int id)
{
    if (m_applying)
        return;
    const auto stored = states.find(animation);
    if (stored == states.end())
        return;
    State current = animation->state();
    // A signal may come without a real change, for example after a setter was given the value
    // already there; this keeps empty commands off the stack.
    if (current == *stored)
        return;
    // The held state moves on before the push, so each command starts where the previous one
    // ended: edits A to B and B to C give two matching pairs.
    State before = std::exchange(*stored, current);
    auto write = [](Animated* edited, const State& state) { edited->setState(state); };
    // The stack is chosen by the owning bank or block list, not by the animation, whose own id
    // goes along as text beside the kind's id and the merge window.
    push(owner, new SnapshotCommand<State>(editFramesText, std::move(before), std::move(current),
                                           applier<Animated, State>(animation, write), id,
                                           animation->id().toString(QUuid::WithBraces),
                                           animationMergeWindow));
}

void EditRecorder::spriteAnimationChanged(SpriteAnim* animation, const QUuid& owner)
{
    animationChanged(animation, owner, m_spriteAnimationStates, spriteAnimationId);
}

void EditRecorder::tileAnimationChanged(TileAnimation* animation, const QUuid& owner)
{
    animationChanged(animation, owner, m_tileAnimationStates, tileAnimationId);
}

void EditRecorder::refreshAnimationStates()
{
    // Reads the current state of every tracked animation and records nothing, so any edit not yet
    // pushed would be lost to undo. It is called only after a structural edit or an applied
    // command, when the states have changed outside animationChanged().
    for (auto it = m_tileAnimationStates.begin(); it != m_tileAnimationStates.end(); ++it)
        *it = it.key()->state();
    for (auto it = m_spriteAnimationStates.begin(); it != m_spriteAnimationStates.end(); ++it)
        *it = it.key()->state();
}
