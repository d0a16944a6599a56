#pragma once

#include "widgets/basepreferencespage.h"

#include <QPointer>

class QCheckBox;
class QComboBox;

// The "general" preferences: backups and the update check, with two strings the update check
// keeps for itself. Loading falls back to the fixed defaults for every missing or mistyped key.
class GeneralPage : public BasePreferencesPage
{
    Q_OBJECT

public:
    explicit GeneralPage(QWidget* parent = nullptr);

    bool backupOnSave() const;
    bool versionCheckEnabled() const;
    // "daily", "weekly" or "monthly".
    QString updateInterval() const;

    QString skippedVersion() const { return m_skippedVersion; }
    void setSkippedVersion(const QString& version) { m_skippedVersion = version; }
    QString lastUpdateCheck() const { return m_lastUpdateCheck; }
    void setLastUpdateCheck(const QString& date) { m_lastUpdateCheck = date; }

    QJsonObject save() const override;
    void load(const QJsonObject& object) override;

private:
    // Makes the item with this data current, the "weekly" one when none has it.
    void setUpdateInterval(const QString& interval);

    QPointer<QCheckBox> m_backup;
    QPointer<QCheckBox> m_versionCheck;
    QPointer<QComboBox> m_frequency;
    QString m_skippedVersion;
    QString m_lastUpdateCheck;
};
