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

// Asks for the name, tile count and resolution of a new tile set, and whether it takes an
// existing palette or a new empty one. Tile count and resolution keep their values between
// showings.
class TileSetDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit TileSetDialog(QWidget* parent);

    // Offers the given palettes; without any, the set must get a new palette.
    void show(const QList<QPointer<Palette>>& palettes);
    bool validate() override;

signals:
    // paletteId is null for a new empty palette; tileCount is 256 or 512.
    void accepted(const QString& name, const QUuid& paletteId, int tileCount, bool hiRes);

private slots:
    void createPaletteChanged(bool check);

private:
    QPointer<QLineEdit> m_name;
    QPointer<QRadioButton> m_count256;
    QPointer<QRadioButton> m_count512;
    QPointer<QCheckBox> m_hiRes;
    QPointer<QCheckBox> m_newPalette;
    QPointer<QComboBox> m_palettes;
};
