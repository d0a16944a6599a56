#pragma once

#include "model/brimlark.h"
#include "widgets/dialogbase.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class Palette;
class QComboBox;
class QLineEdit;

// Asks for the name, resolution and palette of a new image. The resolution chosen last is
// offered again; name and palette start afresh at every opening.
class ImageDialog : public DialogBase
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/palette.h")

public:
    explicit ImageDialog(QWidget* parent);

    // The palette ids sent for the two fixed choices ahead of the project's palettes.
    static QUuid newPaletteId();
    static QUuid defaultColoursId();

    bool validate() override;

public slots:
    void open(const QList<QPointer<Palette>>& palettes);

signals:
    // palette is newPaletteId(), defaultColoursId() or the id of one of the offered palettes.
    void accepted(const QString& name, Brimlark::ImageMode mode, const QUuid& palette);

private:
    QPointer<QLineEdit> m_name;
    QPointer<QComboBox> m_resolution;
    QPointer<QComboBox> m_palettes;
};
