#pragma once

#include "model/project.h"
#include "widgets/dialogbase.h"

#include <QPointer>
#include <QStringList>

class QLineEdit;
class QRadioButton;

// Asks for the name of a new palette and how to fill it.
class PaletteDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit PaletteDialog(QWidget* parent);

    bool validate() override;

public slots:
    // `items` are the names already taken; copying is offered only when there is one. The
    // option chosen last time stays chosen.
    void show(const QStringList& items);

signals:
    void accepted(CreateAction action, const QString& name);

private:
    QPointer<QLineEdit> m_name;
    QPointer<QRadioButton> m_copy;
    QPointer<QRadioButton> m_standard;
    QPointer<QRadioButton> m_blank;
    QStringList m_items;
};
