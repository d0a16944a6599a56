#pragma once

#include "editors/pixel/importdialogbase.h"

#include <QList>
#include <QUuid>

class Palette;

namespace SpriteEditor {

// Asks how an image is cut into sprites: appended to the open bank, or into a new bank on a
// palette made from the image or on one of the project's. Choices that do not apply are
// disabled. Never refuses: with no choice made the flags are 0.
class ImportImageDialog : public ImportDialogBase
{
    Q_OBJECT

public:
    enum ImportAction { Append = 1, ImagePalette = 2, ProjectPalette = 4 };
    Q_DECLARE_FLAGS(ImportActions, ImportAction)
    Q_FLAG(ImportActions)

    explicit ImportImageDialog(QWidget* parent);

    // Unchecks the append box and enables it only for a live bank.
    void setSpriteBank(const QPointer<SpriteBank>& bank);
    // Offers the live palettes; without any, the palette from the image is checked and the
    // project choice disabled.
    void setPalettes(const QList<QPointer<Palette>>& palettes);
    bool validate() override;

signals:
    // paletteId is the list's current entry with ProjectPalette, else null.
    void accepted(SpriteEditor::ImportImageDialog::ImportActions append, const QUuid& paletteId);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImportImageDialog::ImportActions)

} // namespace SpriteEditor
