#pragma once

#include "widgets/dialogbase.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class SpriteBank;

namespace SpriteEditor {

// What the two sprite import dialogs share: the file row, "Append to current sprite bank" and a
// choice between a new palette and one of the project's. While the append box is checked the
// palette choice is disabled. The radio buttons keep their state from one import to the next.
class ImportDialogBase : public DialogBase
{
    Q_OBJECT

public:
    ImportDialogBase(QWidget* parent, const QString& title, const QString& newPaletteText,
                     const QString& existingPaletteText);

    QPointer<SpriteBank> spriteBank() const { return m_bank; }

public slots:
    // Shows the last component of path (no folder) and opens window-modal.
    void open(const QString& path);

protected:
    // Whether the existing-palette choice and the list may be enabled when the append box is
    // not checked.
    void setExistingChoiceAllowed(bool allowed);
    void storeSpriteBank(const QPointer<SpriteBank>& bank);

    QPointer<QLabel> m_file;
    QPointer<QCheckBox> m_append;
    QPointer<QRadioButton> m_newPalette;
    QPointer<QRadioButton> m_existingPalette;
    QPointer<QComboBox> m_palettes;

private:
    void updateEnabled();

    QPointer<SpriteBank> m_bank;
    bool m_existingAllowed = true;
};

} // namespace SpriteEditor
