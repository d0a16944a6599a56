#pragma once

#include "model/editrecorder.h"
#include "model/mapobjects.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"
#include "model/tileanimation.h"
#include "model/tileset.h"

#include "spritefixtures.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <map>
#include <memory>

// One undo stack per owner id, made on first use, as the document controller keeps them.
struct UndoStacks
{
    std::map<QUuid, std::unique_ptr<QUndoStack>> byId;

    std::function<QUndoStack*(const QUuid&)> provider()
    {
        return [this](const QUuid& id) -> QUndoStack* {
            std::unique_ptr<QUndoStack>& stack = byId[id];
            if (!stack)
                stack = std::make_unique<QUndoStack>();
            return stack.get();
        };
    }

    QUndoStack* stack(const QUuid& id) { return provider()(id); }
};

// A project with one palette, a 4-sprite bank (sprite i filled with i + 1) and a block list
// on an 8-tile set, recorded by a real edit recorder.
struct AnimationProject
{
    Project project;
    UndoStacks stacks;
    QPointer<Palette> palette;
    QPointer<SpriteBank> bank;
    QPointer<TileSet> tiles;
    QPointer<MapObjects> blocks;
    std::unique_ptr<EditRecorder> recorder;

    explicit AnimationProject(int sprites = 4, Brimlark::Sprite depth = Brimlark::EightBit)
    {
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        bank = project.createSpriteBank(depth, QStringLiteral("sprites"), palette->id());
        for (int i = 1; i < sprites; ++i)
            bank->addSprite();
        for (int i = 0; i < sprites; ++i)
            bank->setImage(i, filledSprite(i + 1));
        tiles = project.createTileSet(QStringLiteral("tiles"), palette->id(), 8);
        blocks = project.createBlockList(QStringLiteral("blocks"), tiles->id());
        recorder = std::make_unique<EditRecorder>(&project, stacks.provider());
    }

    QUndoStack* bankStack() { return stacks.stack(bank->id()); }

    // A sprite animation of the given size with `frames` frames; the recorder tracks it one
    // event-loop turn later, so the turn is run here.
    QPointer<SpriteAnim> spriteAnimation(const QString& name, QSize size, int frames)
    {
        QPointer<SpriteAnim> animation = bank->createAnimation();
        animation->setName(name);
        animation->setSize(size);
        while (animation->frameCount() < frames)
            animation->addFrame();
        QCoreApplication::processEvents();
        return animation;
    }

    QPointer<TileAnimation> blockAnimation(const QString& name, QSize size, int frames)
    {
        QPointer<TileAnimation> animation = blocks->createAnimation(name);
        animation->setSize(size);
        while (animation->frameCount() < frames)
            animation->addFrame();
        QCoreApplication::processEvents();
        return animation;
    }
};
