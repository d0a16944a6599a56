#pragma once

#include "widgets/dialogbase.h"

#include <QPointer>

class QLineEdit;

// Asks for the name of a new project. It has no result signal: after QDialog::accepted the
// caller reads name().
class ProjectDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit ProjectDialog(QWidget* parent);

    QString name() const;
    bool validate() override;

public slots:
    // Clears the error line and the name, opens window-modal and focuses the name.
    void showCreate();

private:
    QPointer<QLineEdit> m_name;
};
