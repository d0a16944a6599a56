#pragma once

#include "widgets/dialogbase.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class Palette;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// Asks for the name, colour depth and palette of a new sprite bank. Only 256-colour banks are
// offered. The name typed last is offered again.
class SpriteDialog : public DialogBase
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/palette.h")

public:
    enum CreateOption { CreateNewPalette = 1, UseProjectPalette = 2, FourBit = 4, EightBit = 8 };
    Q_DECLARE_FLAGS(CreateOptions, CreateOption)
    Q_FLAG(CreateOptions)

    explicit SpriteDialog(QWidget* parent);

    bool validate() override;

public slots:
    void show(const QList<QPointer<Palette>>& palettes);

signals:
    // paletteId is the palette list's current entry (null when the list is empty), sent also
    // with CreateNewPalette, when the receiver ignores it.
    void accepted(SpriteDialog::CreateOptions options, const QString& name, const QUuid& paletteId);

private slots:
    void createPaletteToggled(bool checked);

private:
    QPointer<QLineEdit> m_name;
    QPointer<QRadioButton> m_fourBit;
    QPointer<QRadioButton> m_eightBit;
    QPointer<QCheckBox> m_newPalette;
    QPointer<QComboBox> m_palettes;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SpriteDialog::CreateOptions)
