#pragma once

#include <QObject>

// Enumerations shared by the editors' tool palettes and dialogs, registered so that their
// names print in debug output and the log.
namespace Brimlark {
namespace Ui {
Q_NAMESPACE

// Every tool and command button of every editor. The numbers are fixed: tools are kept in
// tables keyed by them, and ids below _end_toggles form the exclusive tool group.
enum ToolButton {
    Draw = 0,
    Line = 1,
    Rectangle = 2,
    RectangleFill = 3,
    Circle = 4,
    CircleFill = 5,
    Select = 6,
    Paste = 7,
    Fill = 8,
    Pick = 9,
    _end_toggles = 10,
    Resize = 11,
    Grid = 12,
    ZoomIn = 13,
    ZoomOut = 14,
    RotateCW = 15,
    RotateCCW = 16,
    MoveUp = 17,
    MoveDown = 18,
    MoveLeft = 19,
    MoveRight = 20,
    Cut = 21,
    Copy = 22,
    Crop = 23,
    Erase = 24,
    Flip = 25,
    Mirror = 26,
    PaintPalette = 27,
    Open = 28,
    Save = 29,
    AnimPlay = 30,
    AnimStop = 31,
    ExpandToFit = 32,
    PlaceAnim = 33,
    PlaceSprite = 34,
    ShrinkToFit = 35,
    ToggleViewport = 36
};
Q_ENUM_NS(ToolButton)

// The colour model of the image a canvas edits; the clipboard stores it as a 32-bit integer.
enum ImageType { Ula = 0, UlaPlus = 1, Offset16 = 2, Full256 = 3, Undefined = 4 };
Q_ENUM_NS(ImageType)

enum Direction {
    None = 0,
    North = 1,
    NorthEast = 2,
    East = 3,
    SouthEast = 4,
    South = 5,
    SouthWest = 6,
    West = 7,
    NorthWest = 8
};
Q_ENUM_NS(Direction)

// Default is a second key for TopCentre; the name of 0 is "TopCentre".
enum DialogPosition { TopCentre = 0, RightOf = 1, LeftOf = 2, Above = 3, Below = 4, Default = 0 };
Q_ENUM_NS(DialogPosition)

} // namespace Ui

// The short name that signal and slot signatures use for a tool id.
using ToolButton = Ui::ToolButton;

} // namespace Brimlark
