#pragma once

#include "widgets/dialogbase.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class Palette;
class QComboBox;

// Picks one of the project's palettes, to give a tile set or sprite bank another palette.
class PaletteSelectorDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit PaletteSelectorDialog(QWidget* parent);

    void show(const QList<QPointer<Palette>>& palettes);
    bool validate() override;

signals:
    // The null id when no palette was offered.
    void accepted(const QUuid& paletteId);

private:
    QPointer<QComboBox> m_palettes;
};
