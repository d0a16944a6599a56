#pragma once

class BlockSelectorWindow;
class DocumentTabView;
class MapSpritesWindow;
class MenuBar;
class PaletteWindow;
class PreferencesDialog;
class ProjectWindow;
class SpriteWindow;
class TilePickerTool;
class TileWindow;
namespace MapEditor {
class ToolBar;
}

// The main window's members that the document controller and the project actions drive. The
// main window fills it once; the pointers live as long as it does and are never freed
// through here.
struct DocumentViews
{
    DocumentTabView* tabView = nullptr;
    ProjectWindow* projectWindow = nullptr;
    PaletteWindow* paletteWindow = nullptr;
    TileWindow* tileWindow = nullptr;
    SpriteWindow* spriteWindow = nullptr;
    TilePickerTool* tilePicker = nullptr;
    BlockSelectorWindow* blockSelector = nullptr;
    MapSpritesWindow* mapSprites = nullptr;
    MapEditor::ToolBar* mapToolBar = nullptr;
    MenuBar* menuBar = nullptr;
    PreferencesDialog* preferences = nullptr;
};
