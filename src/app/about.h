#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

class QShowEvent;

// The about box: logo, version line and the update check's status. Every showing asks for a
// check; the owner answers with setUpdateStatus.
class About : public QDialog
{
    Q_OBJECT

public:
    enum Status { Checking = 0, UpToDate = 1, UpdateAvailable = 2, Unreachable = 3 };

    explicit About(QWidget* parent);

    // `version` is used by UpdateAvailable only; an unknown status leaves the line as it is.
    void setUpdateStatus(int status, const QString& version = {});

signals:
    void checkForUpdates();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDialogButtonBox m_buttonBox;
    QPushButton m_okButton;
    QPushButton m_checkButton;
    QLabel m_status;
};
