#pragma once

#include "editors/pixel/importdialogbase.h"

#include <QList>
#include <QUuid>

class Palette;

namespace SpriteEditor {

// Asks how a Next sprite file is imported: appended to the open bank, or into a new bank on a
// new standard palette or on one of the project's. Rows that do not apply are hidden. Never
// refuses: with no choice made the flags are 0.
class ImportBinaryDialog : public ImportDialogBase
{
    Q_OBJECT

public:
    enum ImportAction { Append = 1, CreatePalette = 2, UseExistingPalette = 4 };
    Q_DECLARE_FLAGS(ImportActions, ImportAction)
    Q_FLAG(ImportActions)

    explicit ImportBinaryDialog(QWidget* parent);

    // Unchecks the append box and shows it only for a live bank.
    void setSpriteBank(const QPointer<SpriteBank>& bank);
    // Offers the live palettes; without any, only the new standard palette is shown, checked.
    void setPalettes(const QList<QPointer<Palette>>& palettes);
    bool validate() override;

signals:
    // paletteId is null with CreatePalette, else the list's current entry (null when empty).
    void accepted(SpriteEditor::ImportBinaryDialog::ImportActions flags, const QUuid& paletteId);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImportBinaryDialog::ImportActions)

} // namespace SpriteEditor
