#pragma once

#include "app/update.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// Announces an available release: opens its notes or download page in the browser, skips the
// version for good, or closes.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateDialog(QWidget* parent);

    // Fills the dialog; the buttons that open an address are enabled only for an https address
    // with a host.
    void setRelease(const Update::Release& release, const QString& runningVersion,
                    const QString& buildDate);
    Update::Release release() const { return m_release; }

signals:
    void skipVersion(QString version);

private:
    void openAddress(const QString& address);

    Update::Release m_release;
    QLabel m_heading;
    QLabel m_detail;
    QPushButton m_releaseNotesButton;
    QPushButton m_downloadButton;
    QPushButton m_skipButton;
    QPushButton m_laterButton;
};
