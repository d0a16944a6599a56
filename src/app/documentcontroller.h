#pragma once

#include "app/documentviews.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUndoGroup>
#include <QUuid>

#include <functional>

class EditRecorder;
class EditTarget;
class Image;
class Project;
class ProjectController;
class QUndoStack;
class QWidget;
namespace ImageEditor {
class View;
}
namespace MapEditor {
class View;
}

// Between the open project, the document tabs and the editor docks: opens documents into
// tabs, keeps the docks in step with the active document, owns one undo stack per document
// id in one undo group, chooses the active stack and routes the Edit menu's clipboard and
// selection commands to the editing widget in use.
class DocumentController : public QObject
{
    Q_OBJECT

public:
    DocumentController(const DocumentViews& views, ProjectController* projectController,
                       QObject* parent);
    ~DocumentController() override;

    // Created on first use; owned by the controller.
    QUndoStack* undoStack(const QUuid& id);
    // True also when there is no stack.
    bool isClean() const;
    void setClean();

    // Starts the recorder and reopens the project's recorded documents.
    void openProject(Project* project);
    // While the project still exists, after its tabs closed: deletes the recorder and every
    // stack and leaves the docks and the scratch editor without model objects.
    void closeProject();
    // The deleted document's history goes with it.
    void removeUndoStack(const QUuid& id);

    // Null while no project is open, else the stack of the id.
    std::function<QUndoStack*(const QUuid&)> dockStackProvider();

signals:
    void createMapFromSelection(QUuid mapId, QSize size);

public slots:
    void setActivePalette(QUuid paletteId);
    void setActiveTileSet(QUuid tileSetId);
    void setActiveMap(QUuid mapId);
    void setActiveSpriteEditor(QUuid spriteBankId);
    void setActiveBlockEditor(QUuid blocksId);
    void setActiveImageEditor(QUuid imageId);
    void scratchEditorActivated();

private:
    Project* project() const;
    void currentTabChanged();
    void focusChanged(QWidget* now);
    void dispatch(void (EditTarget::*command)());
    void setActiveStack(QUndoStack* stack, bool editEnabled);
    // The image's history goes with the page.
    QPointer<ImageEditor::View> openImageEditor(QPointer<Image> image);
    MapEditor::View* currentMapPage() const;
    void mapDockShown(bool visible, int mode);
    void scratchImageChanged(const QImage& image);
    // The picker's double-click shows the tile in the tile editor; made once.
    void connectPickerToTileEditor();

    DocumentViews m_views;
    ProjectController* m_projectController;
    QUndoGroup m_undoGroup;
    QHash<QUuid, QUndoStack*> m_undoStacks;
    QPointer<EditRecorder> m_recorder;
    QList<QMetaObject::Connection> m_mapConnections;
    QPointer<MapEditor::View> m_currentMapView;
    QPointer<QWidget> m_activeEditor;
};
