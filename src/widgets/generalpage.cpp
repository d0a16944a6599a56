/*
 * Builds the form for the backup and update settings and converts it to and from JSON. The widgets
 * themselves hold the three visible settings, while the skipped version and the last check are
 * plain strings without a row. The getters return the constructor's defaults should a widget be
 * gone.
 */
#include "widgets/generalpage.h"

#include "widgets/sectionheader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

namespace {
// These names are the stored format: after renaming one, existing settings would load as that
// key's default.
const QString backupKey = QStringLiteral("backupOnSave");
const QString versionCheckKey = QStringLiteral("versionCheckEnabled");
const QString intervalKey = QStringLiteral("updateInterval");
const QString skippedKey = QStringLiteral("skippedVersion");
const QString lastCheckKey = QStringLiteral("lastUpdateCheck");
const QString weekly = QStringLiteral("weekly");
} // namespace

GeneralPage::GeneralPage(QWidget* parent)
    : BasePreferencesPage(tr("General"), parent)
{
    // The row labels carry the texts; the boxes have none of their own.
    m_backup = new QCheckBox;
    m_versionCheck = new QCheckBox;
    m_frequency = new QComboBox;
    // The item data is what gets saved and looked up, so stored settings do not depend on the
    // translated texts.
    m_frequency->addItem(tr("Daily"), QStringLiteral("daily"));
    m_frequency->addItem(tr("Weekly"), weekly);
    m_frequency->addItem(tr("Monthly"), QStringLiteral("monthly"));

    QFormLayout* form = createForm();
    form->addRow(new SectionHeader(tr("General Settings")));
    form->addRow(tr("Create a backup when saving"), m_backup);
    form->addRow(new SectionHeader(tr("Updates")));
    form->addRow(tr("Check for updates on startup"), m_versionCheck);
    form->addRow(tr("Check frequency"), m_frequency);

    // Connected before the defaults are set, so changes made by the constructor and load() also
    // switch the frequency box.
    connect(m_versionCheck, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_frequency)
            m_frequency->setEnabled(checked);
    });
    m_backup->setChecked(true);
    m_versionCheck->setChecked(true);
    setUpdateInterval(weekly);
}

bool GeneralPage::backupOnSave() const
{
    return m_backup ? m_backup->isChecked() : true;
}

bool GeneralPage::versionCheckEnabled() const
{
    return m_versionCheck ? m_versionCheck->isChecked() : true;
}

QString GeneralPage::updateInterval() const
{
    return m_frequency ? m_frequency->currentData().toString() : weekly;
}

void GeneralPage::setUpdateInterval(const QString& interval)
{
    if (!m_frequency)
        return;
    // findData gives -1 for an unknown value: "hourly" ends up on the weekly item, index 1.
    int index = m_frequency->findData(interval);
    if (index < 0)
        index = m_frequency->findData(weekly);
    m_frequency->setCurrentIndex(index);
}

QJsonObject GeneralPage::save() const
{
    QJsonObject object;
    object.insert(backupKey, backupOnSave());
    object.insert(versionCheckKey, versionCheckEnabled());
    // The interval is saved even while its box is disabled, so the choice is still there when the
    // check is turned on again.
    object.insert(intervalKey, updateInterval());
    object.insert(skippedKey, m_skippedVersion);
    object.insert(lastCheckKey, m_lastUpdateCheck);
    return object;
}

void GeneralPage::load(const QJsonObject& object)
{
    // toBool takes JSON booleans alone, so the string "false" also loads as true.
    if (m_backup)
        m_backup->setChecked(object.value(backupKey).toBool(true));
    if (m_versionCheck)
        m_versionCheck->setChecked(object.value(versionCheckKey).toBool(true));
    setUpdateInterval(object.value(intervalKey).toString(weekly));
    // A missing key empties the string, so no value from before the load remains.
    m_skippedVersion = object.value(skippedKey).toString();
    m_lastUpdateCheck = object.value(lastCheckKey).toString();
}
