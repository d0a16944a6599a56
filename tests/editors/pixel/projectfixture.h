#pragma once

// A project of one standard Next palette and one tile set, with the edit recorder and one
// undo stack per owner id as the shell keeps them. Tile i is filled with pixel value i & 15
// (bank 0) and has palette offset 0, so that tiles can be told apart and followed.

#include "model/editrecorder.h"
#include "model/palette.h"
#include "model/project.h"
#include "model/tile.h"
#include "model/tileset.h"

#include <QTest>
#include <QUndoStack>

#include <functional>
#include <map>
#include <memory>

struct ProjectFixture
{
    explicit ProjectFixture(int tileCount = 16, bool hiRes = false)
    {
        palette = project.createPalette(CreateAction::StandardNext, QStringLiteral("Pal"));
        tileSet = project.createTileSet(QStringLiteral("Tiles"), palette->id(), tileCount, hiRes);
        for (int i = 0; i < tileCount; ++i) {
            tileSet->setImage(i, filled(i & 15));
            tileSet->setPaletteOffset(i, 0);
        }
        recorder = std::make_unique<EditRecorder>(&project, provider());
    }

    std::function<QUndoStack*(const QUuid&)> provider()
    {
        return [this](const QUuid& id) -> QUndoStack* {
            std::unique_ptr<QUndoStack>& stack = stacks[id];
            if (!stack)
                stack = std::make_unique<QUndoStack>();
            return stack.get();
        };
    }

    QUndoStack* stack(const QUuid& id) { return provider()(id); }
    QUndoStack* tileStack() { return stack(tileSet->id()); }
    QUndoStack* paletteStack() { return stack(palette->id()); }

    // An 8x8 tile image of one pixel value, carrying the palette's colours.
    QImage filled(int value) const
    {
        QImage image(8, 8, QImage::Format_Indexed8);
        image.setColorTable(palette->colorTable());
        image.fill(uint(value));
        return image;
    }

    int pixel(int tile, QPoint at = QPoint(0, 0)) const
    {
        return tileSet->tileImage(tile)->pixelIndex(at);
    }

    Project project;
    QPointer<Palette> palette;
    QPointer<TileSet> tileSet;
    std::map<QUuid, std::unique_ptr<QUndoStack>> stacks;
    std::unique_ptr<EditRecorder> recorder;
};
