#pragma once

#include "model/map.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>

class MapObjects;
class Palette;
class Project;
class QUndoCommand;
class QUndoStack;
class SpriteAnim;

// Turns the change signals of a project's palettes, tile sets, sprite banks and animations
// into undo steps, so the editors that make those changes push nothing themselves. Every step
// goes onto the stack of the object that owns the edit: the palette, the tile set, the sprite
// bank (also for its animations) or the block list (for its block animations).
class EditRecorder : public QObject
{
    Q_OBJECT

public:
    // One structural step of a tile set with the maps and block animations that follow the
    // renumbering of its tiles.
    struct TileSetEdit
    {
        QList<TileSet::TileState> tiles;
        QHash<QUuid, Map::State> maps;
        QHash<QUuid, TileAnimation::State> animations;
    };

    // A sprite deletion or move inside one structural step of a bank: the maps renumber
    // their placed single sprites of the bank after it.
    struct SpriteStep
    {
        enum Kind { Delete, Move };
        Kind kind = Delete;
        int from = 0; // the deleted sprite for Delete
        int to = 0;
    };

    // Placements a Delete step took off the maps: per map id, each with its place in the
    // map's sprite list just before the step.
    using RemovedSprites = QHash<QUuid, QList<QPair<int, Map::PlacedSprite>>>;

    // One structural step of a sprite bank. Both sides of a command share the steps and the
    // placements they removed; writing the before side takes the steps back on every map,
    // writing the after side does them again.
    struct SpriteBankEdit
    {
        SpriteBank::State bank;
        QList<SpriteStep> steps;
        std::shared_ptr<QList<RemovedSprites>> removed;
        bool reverse = false;
    };

    // stackFor returns the undo stack of the id of the object that owns an edit (not the
    // stack that happens to be active), or null to leave the edit unrecorded.
    EditRecorder(Project* project, std::function<QUndoStack*(const QUuid&)> stackFor,
                 QObject* parent = nullptr);
    ~EditRecorder() override;

private:
    // What a sprite bank announced before a structural step, and the steps seen since.
    struct PendingSpriteEdit
    {
        SpriteBank::State bank;
        QHash<QUuid, QList<Map::PlacedSprite>> placements;
        QList<SpriteStep> steps;
    };

    void trackPalette(QPointer<Palette> palette);
    void trackTileSet(QPointer<TileSet> tileSet);
    void trackBlocks(QPointer<MapObjects> blocks);
    void trackSprites(QPointer<SpriteBank> bank);
    void trackSpriteAnimation(SpriteAnim* animation, const QUuid& owner);
    void trackTileAnimation(TileAnimation* animation, const QUuid& owner);
    void trackNewSpriteAnimations(SpriteBank* bank);
    void trackNewBlockAnimations(MapObjects* blocks);

    void colourEdited(Palette* palette, int index, ushort before, ushort after);
    TileSetEdit captureTileSet(TileSet* tileSet) const;
    void tileSetChanged(TileSet* tileSet, const QString& text);
    void applyTileSetEdit(TileSet* tileSet, const TileSetEdit& edit);
    void spriteBankAboutToChange(SpriteBank* bank);
    void spriteBankChanged(SpriteBank* bank, const QString& text);
    void applySpriteBankEdit(SpriteBank* bank, const SpriteBankEdit& edit);
    void spriteAnimationChanged(SpriteAnim* animation, const QUuid& owner);
    void tileAnimationChanged(TileAnimation* animation, const QUuid& owner);
    void refreshAnimationStates();

    // Tracks the owner's new animations on the next event-loop turn.
    template <typename Owner> void scanLater(Owner* owner, void (EditRecorder::*scan)(Owner*));
    template <typename Animated>
    void connectAnimation(Animated* animation, const QUuid& owner,
                          void (EditRecorder::*changed)(Animated*, const QUuid&));
    template <typename Animated, typename State>
    void animationChanged(Animated* animation, const QUuid& owner, QHash<Animated*, State>& states,
                          int id);
    // The apply function of a command: writes a state into the object with recording off,
    // then re-reads the animations. Does nothing once the object or the recorder is gone.
    template <typename Object, typename State>
    std::function<void(const State&)> applier(Object* object,
                                              std::function<void(Object*, const State&)> write);
    void push(const QUuid& owner, QUndoCommand* command);

    QPointer<Project> m_project;
    std::function<QUndoStack*(const QUuid&)> m_stackFor;
    bool m_applying = false;
    QHash<TileAnimation*, TileAnimation::State> m_tileAnimationStates;
    QHash<SpriteAnim*, Animation::State> m_spriteAnimationStates;
    QHash<TileSet*, TileSetEdit> m_tileSetBefore;
    QHash<SpriteBank*, PendingSpriteEdit> m_spriteBankBefore;
};
