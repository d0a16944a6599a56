#pragma once

#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <QUuid>

class Image;
class Map;
class MapObjects;
class SpriteBank;
namespace BlockEditor {
class View;
}
namespace ImageEditor {
class View;
}
namespace MapEditor {
class View;
}
namespace SpriteEditor {
class View;
}

// The central document tabs. Every page carries "document_id" (QUuid) and "document_type"
// (0 map, 1 scratch image, 2 image, 3 sprite bank, 4 block list), set before the page joins,
// so that every change of the current tab can be announced by kind.
class DocumentTabView : public QTabWidget
{
    Q_OBJECT

public:
    enum DocumentType {
        MapDocument = 0,
        ScratchDocument = 1,
        ImageDocument = 2,
        SpriteDocument = 3,
        BlockDocument = 4
    };

    explicit DocumentTabView(QWidget* parent);
    ~DocumentTabView() override;

    // Each opens a new tab and makes it current; finding an open one is the caller's business.
    QPointer<MapEditor::View> openMap(QPointer<Map> map);
    // Edits of the page are written back into the image.
    QPointer<ImageEditor::View> openImage(QPointer<Image> image);
    QPointer<SpriteEditor::View> openSprites(QPointer<SpriteBank> bank);
    QPointer<BlockEditor::View> openBlocks(QPointer<MapObjects> blocks);

    // The first tab showing the document, -1 when none. The null id finds the scratch editor.
    int indexOfDocument(const QUuid& id) const;
    // Deletes the first page showing the document; the scratch editor is never deleted.
    void closeDocument(const QUuid& id);
    // Announces no activation while the tabs go.
    void closeAll();
    // Every tab's id in tab order; the scratch editor's tab gives an empty string.
    QStringList openDocumentIds() const;
    QList<QPointer<MapEditor::View>> mapViews() const;
    // Lives as long as the tab view; only shown as a tab on request.
    ImageEditor::View* scratchEditor() const;

signals:
    void MapEditorActivated(QUuid id);
    void ScratchEditorActivated();
    void ImageEditorActivated(QUuid id);
    void SpriteEditorActivated(QUuid id);
    void BlockEditorActivated(QUuid id);
    // The scratch editor's tab went without the user asking through setScratchEditorVisible.
    void scratchEditorClosed();

public slots:
    void setScratchEditorVisible(bool visible);

private slots:
    void closeTab(int index);
    void currentIndexChanged(int index);

private:
    // Tags the page, adds it as the last tab and makes it current.
    void addDocument(QWidget* page, const QUuid& id, DocumentType type, const QString& title);
    static QUuid documentId(const QWidget* page);
    // Deletes a document page, only takes the scratch editor's tab out.
    void closePage(int index);

    QPointer<ImageEditor::View> m_scratch;
    bool m_closingAll = false;
};
